#pragma once
// The system names its files the way it always has ("C:\Ombrivo\name.html").
// Drive C is the user's home directory here; drive letters are
// case-insensitive and backslashes are separators.
#include <glibmm/ustring.h>

#include <string>

namespace fw {

// The local path of a path of the system. Raises fw::Error for a drive that is
// not mapped or for a path without a drive.
std::string MapPath(const Glib::ustring& path);

// A path of the system as this system writes it to its user ("/home/ayse/Ombrivo").
Glib::ustring DisplayPath(const Glib::ustring& path);

// Where drive C lies; tests point it at a temporary directory.
void SetDriveRoot(const std::string& local_dir);
const std::string& DriveRoot();

// One directory-creation call, without parents. True when it made the directory.
bool CreateDir(const Glib::ustring& path);

}  // namespace fw

/*
 * Rewrites drive C paths as local ones under a single process-wide root, which every mapping reads
 * afresh, so SetDriveRoot affects later calls only.
 */
#include "framework/Paths.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <glibmm/convert.h>

#include "framework/Text.h"

namespace fw {
namespace {

std::string& Root() {
  static std::string root = g_get_home_dir();
  return root;
}

}  // namespace

void SetDriveRoot(const std::string& local_dir) { Root() = local_dir; }
const std::string& DriveRoot() { return Root(); }

std::string MapPath(const Glib::ustring& path) {
  const std::string& s = path.raw();
  if (s.size() < 2 || s[1] != ':' || (s[0] != 'c' && s[0] != 'C'))
    throw Error("'" + s + "' yolu bulunamadı");
  std::string rest = s.substr(2);
  for (char& c : rest)
    if (c == '\\') c = '/';
  // Trailing slashes go, so root "/tmp/t/" and "C:\a" give "/tmp/t/a".
  std::string local = Root();
  while (local.size() > 1 && local.back() == '/') local.pop_back();
  // "C:a" also lands under the root; a bare "C:" gives the root itself.
  if (!rest.empty() && rest.front() != '/') local += '/';
  return local + rest;
}

Glib::ustring DisplayPath(const Glib::ustring& path) { return Glib::filename_display_name(MapPath(path)); }

// An existing directory gives false, but an unmapped drive throws from MapPath.
bool CreateDir(const Glib::ustring& path) { return g_mkdir(MapPath(path).c_str(), 0755) == 0; }

}  // namespace fw

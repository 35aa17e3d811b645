#pragma once
// The addresses the program composes from its settings, and the fixed places
// it starts from or writes to.
#include <glibmm/ustring.h>

#include "app/Settings.h"
#include "browser/BuiltInPages.h"

namespace app {

// "http://", the host of entry `index`, its path. The target follows as it stands:
// the proxy reads it from the path. Raises fw::Error for an index outside the table.
Glib::ustring ProxyPrefix(const Settings& settings, int index);

// What a proxy with `prefix` is asked for `target`. The proxy reads the
// target's scheme from the segment before it: a secure target ("https://", any
// case) follows the prefix without "https://" after the "http/" segment turned
// into "https/"; any other follows it as it stands.
Glib::ustring ProxyAddress(const Glib::ustring& prefix, const Glib::ustring& target);

// The target of an address sent through a proxy: the address without one
// leading "http://" (any case), which the proxy's "http/" segment stands for.
Glib::ustring ProxyTarget(const Glib::ustring& address);

// Percent-encoded as one URL query value (UTF-8).
Glib::ustring QueryValue(const Glib::ustring& text);

Glib::ustring HomeAddress(const Settings& settings);
// The hosts of the build as the browser controls know them.
browser::ProgramHosts ProgramHosts(const Settings& settings);
Glib::ustring WelcomePage(const Settings& settings);

// The save folder, in the system's own writing of paths (its drive letter in either case).
inline constexpr const char* kSaveFolder = "c:\\Ombrivo";

}  // namespace app

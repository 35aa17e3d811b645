#include "framework/Shell.h"

#include <giomm/appinfo.h>
#include <glibmm/convert.h>

#include "framework/Application.h"
#include "framework/Paths.h"
#include "framework/Text.h"

namespace fw {

void GioShell::OpenFolder(const std::string& local_path) {
  try {
    Gio::AppInfo::launch_default_for_uri(Glib::filename_to_uri(local_path));
  } catch (const Glib::Error&) {
    // No file manager, or it refused: the caller does not look at the result.
  }
}

void ShellExecute(const Glib::ustring& operation, const Glib::ustring& file,
                  const Glib::ustring&, const Glib::ustring&, ShowCommand) {
  if (!IdenticalText(operation, "open")) throw Error("desteklenmeyen kabuk işlemi: " + operation);
  Application::Current().GetShell().OpenFolder(MapPath(file));
}

}  // namespace fw

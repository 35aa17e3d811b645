#pragma once
// The desktop shell: opening a folder in the file manager.
#include <glibmm/ustring.h>

#include <string>

namespace fw {

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens a local folder in the desktop's file manager; the outcome is not reported.
  virtual void OpenFolder(const std::string& local_path) = 0;
};

// Gio's default handler for a file:// URI.
class GioShell : public Shell {
 public:
  void OpenFolder(const std::string& local_path) override;
};

enum class ShowCommand { Normal, Maximized };

// Opens `file` (a path of the system, such as "C:\Ombrivo") through the
// current application's shell. Only the "open" operation exists here;
// parameters and directory are accepted for the callers' sake and unused.
void ShellExecute(const Glib::ustring& operation, const Glib::ustring& file,
                  const Glib::ustring& parameters, const Glib::ustring& directory,
                  ShowCommand show);

}  // namespace fw

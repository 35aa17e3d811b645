// Paths of the system, directory creation and the desktop shell.
#include <glib.h>
#include <glib/gstdio.h>
#include <glibmm/fileutils.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "framework/Files.h"
#include "framework/Paths.h"
#include "framework/Shell.h"
#include "framework/Text.h"

namespace {

// Each test gets its own empty temporary directory as drive C. The drive root is state shared by
// the whole process, so it is saved before the test and put back after it.
class PathsTest : public fwtest::FrameworkTest {
 protected:
  // The old root is read first because TearDown runs even when the assertion below ends SetUp
  // early, and it then restores saved_.
  void SetUp() override {
    saved_ = fw::DriveRoot();
    GError* error = nullptr;
    char* dir = g_dir_make_tmp("ombrivo-fw-XXXXXX", &error);
    ASSERT_NE(dir, nullptr) << error->message;
    root_ = dir;
    // GLib allocated the name, and root_ already holds its own copy.
    g_free(dir);
    fw::SetDriveRoot(root_);
  }
  void TearDown() override {
    fw::SetDriveRoot(saved_);
    RemoveTree(root_);
  }
  static void RemoveTree(const std::string& path) {
    // root_ stays empty when no directory could be made, and TearDown still passes it here.
    if (path.empty()) return;
    // A link to a directory is removed as a link, so nothing outside the tree is deleted through
    // it.
    if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR) && !g_file_test(path.c_str(), G_FILE_TEST_IS_SYMLINK)) {
      Glib::Dir dir(path);
      // Children go first because g_rmdir removes only empty directories. Glib::Dir leaves out "."
      // and "..", so the recursion only goes down.
      for (const std::string& name : dir) RemoveTree(path + "/" + name);
      g_rmdir(path.c_str());
    } else {
      g_remove(path.c_str());
    }
  }
  std::string root_;
  std::string saved_;
};

}  // namespace

TEST_F(PathsTest, MapPathPutsDriveCUnderTheRoot) {
  struct Case {
    const char* path;
    std::string local;
  } cases[] = {
      {"c:\\Ombrivo", root_ + "/Ombrivo"},
      {"C:\\Ombrivo", root_ + "/Ombrivo"},
      {"C:\\Ombrivo\\a.html", root_ + "/Ombrivo/a.html"},
      {"c:/x", root_ + "/x"},
      {"C:\\Ombrivo\\Sayfalar\\ön sayfa.html", root_ + "/Ombrivo/Sayfalar/ön sayfa.html"},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::MapPath(c.path), c.local) << c.path;
  // A root given with a trailing separator maps the same.
  fw::SetDriveRoot(root_ + "/");
  // The separator is not doubled.
  EXPECT_EQ(fw::MapPath("C:\\Ombrivo"), root_ + "/Ombrivo");
}

// Only a path that starts with drive C maps. "C" fails for want of a colon, and "/tmp/x" is
// refused although it is a valid local path.
TEST_F(PathsTest, MapPathRejectsOtherDrivesAndPathsWithoutOne) {
  for (const char* path : {"D:\\x", "d:/x", "Ombrivo", "\\Ombrivo", "", "C", "/tmp/x"})
    EXPECT_THROW(fw::MapPath(path), fw::Error) << path;
}

TEST_F(PathsTest, CreateDirMakesOneDirectoryWithoutParents) {
  EXPECT_TRUE(fw::CreateDir("C:\\Ombrivo"));
  EXPECT_TRUE(g_file_test((root_ + "/Ombrivo").c_str(), G_FILE_TEST_IS_DIR));
  // An existing directory and a missing parent are both reported by the return value, not by an
  // exception.
  EXPECT_FALSE(fw::CreateDir("C:\\Ombrivo"));
  EXPECT_FALSE(fw::CreateDir("C:\\Yok\\Alt"));
  EXPECT_FALSE(g_file_test((root_ + "/Yok").c_str(), G_FILE_TEST_EXISTS));
  EXPECT_TRUE(fw::CreateDir("c:\\Ombrivo\\Alt"));
  EXPECT_TRUE(g_file_test((root_ + "/Ombrivo/Alt").c_str(), G_FILE_TEST_IS_DIR));
}

// The folder is never created here, so the call hands on the mapped path without needing it to
// exist.
TEST_F(PathsTest, ShellExecuteOpensTheMappedFolderInTheShell) {
  fw::ShellExecute("open", "C:\\Ombrivo", "", "", fw::ShowCommand::Maximized);
  ASSERT_EQ(recorders.opened_folders.size(), 1u);
  EXPECT_EQ(recorders.opened_folders[0], root_ + "/Ombrivo");
  EXPECT_THROW(fw::ShellExecute("open", "D:\\x", "", "", fw::ShowCommand::Normal), fw::Error);
  EXPECT_THROW(fw::ShellExecute("print", "C:\\Ombrivo", "", "", fw::ShowCommand::Normal), fw::Error);
  // The count is still one, so neither refused call reached the shell.
  EXPECT_EQ(recorders.opened_folders.size(), 1u);
}

TEST_F(PathsTest, GioShellWithoutAFileManagerDoesNotThrow) {
  ASSERT_TRUE(fw::CreateDir("C:\\Ombrivo"));
  fw::GioShell shell;
  // Called directly, the shell takes a local path, not a drive C path.
  EXPECT_NO_THROW(shell.OpenFolder(root_ + "/Ombrivo"));
  EXPECT_NO_THROW(shell.OpenFolder(root_ + "/Yok"));
}

TEST_F(PathsTest, FileStreamPutsTheFileInPlaceOnlyOnCommit) {
  ASSERT_TRUE(fw::CreateDir("C:\\Ombrivo"));
  const std::string folder = root_ + "/Ombrivo";
  const std::string local = folder + "/a.html";
  // Lists every name in the folder, so a temporary file left behind would show up too.
  auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    return names;
  };
  {
    // Never committed, a new file is not made.
    fw::FileStream file("C:\\Ombrivo\\a.html", fw::FileMode::Create);
    file.Write("<html>yarım", 11);
  }
  EXPECT_TRUE(entries().empty());
  {
    fw::FileStream file("C:\\Ombrivo\\a.html", fw::FileMode::Create);
    file.Write("<html>uzun bir sayfa</html>", 27);
    file.Commit();
  }
  EXPECT_EQ(Glib::file_get_contents(local), "<html>uzun bir sayfa</html>");
  {
    // Never committed, an existing file keeps what it held, and nothing is left beside it.
    fw::FileStream file("c:/Ombrivo/a.html", fw::FileMode::Create);
    // The length counts bytes: "kısa" has four letters, but ı takes two bytes in UTF-8.
    file.Write("kısa", 5);
  }
  EXPECT_EQ(Glib::file_get_contents(local), "<html>uzun bir sayfa</html>");
  EXPECT_EQ(entries(), std::vector<std::string>{"a.html"});
  {
    // Committed, an existing file is replaced whole.
    fw::FileStream file("c:/Ombrivo/a.html", fw::FileMode::Create);
    file.Write("kısa", 5);
    // An empty write is accepted and adds nothing.
    file.Write("", 0);
    file.Commit();
  }
  // The 5 new bytes replace 27, with no tail of the old page left.
  EXPECT_EQ(Glib::file_get_contents(local), "kısa");
  EXPECT_EQ(entries(), std::vector<std::string>{"a.html"});
}

TEST_F(PathsTest, FileStreamFailuresRaise) {
  // Both failures come from the constructor, before anything is written.
  EXPECT_THROW(fw::FileStream("C:\\Yok\\a.html", fw::FileMode::Create), fw::Error);
  EXPECT_THROW(fw::FileStream("D:\\a.html", fw::FileMode::Create), fw::Error);
}


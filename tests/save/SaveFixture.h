#pragma once
// The program's four windows over the real engine, or over the test double
// where the engine cannot be made to fail; drive C in a temporary folder that
// holds the save folder; a local site; dialogs and shell recorded.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support.h"
#include "app/Addresses.h"
#include "app/Unit1.h"
#include "app/Unit4.h"
#include "browser/FakeBrowser.h"

namespace save_testing {

enum class Engine { Real, Double };

class SaveFixture : public ::testing::Test {
 protected:
  // Makes the windows as the program does, and the save folder as its start does.
  void Build(Engine engine);
  void TearDown() override;

  app::TForm1& Form1() { return *context_->Form1; }
  app::TForm4& Form4() { return *context_->Form4; }
  // The save window's control when it is the double.
  browser::FakeBrowser& Double();

  // Types `address` into the main window's address box, as the user does
  // (the click into the box stops the tab from writing over it), then shows
  // the save window without a modal loop, so the test keeps the thread.
  void ShowSaveWindowFor(const std::string& address);
  // Shows the save window for the main window's page, as the save options
  // button does, without its modal loop.
  void ShowSaveWindow();
  // True once the save window's control has loaded its page and shows `title`.
  bool PageReady(const std::string& title);
  bool WaitForPage(const std::string& title);
  // Waits for a loaded document, whatever its title.
  bool WaitForDocument();
  // Waits for the title only: the page may still be arriving.
  bool WaitForTitle(const std::string& title);
  // Waits until the engine has put its error page at `url` in place of a failed load.
  bool WaitForErrorPage(const std::string& url);
  // Serves `body` at `path`, shows the save window for it and waits for it.
  bool LoadPage(const std::string& path, const std::string& title, const std::string& body);

  // Presses a button the way a click does: through its signal.
  void Press(Gtk::Button& button) { button.clicked(); }
  void SaveHtml() { Press(Form4().SpeedButton1); }
  void SaveText() { Press(Form4().SpeedButton2); }

  // The save folder on this machine, and a file in it.
  std::string Folder() const;
  std::string InFolder(const std::string& name) const { return Folder() + "/" + name; }
  // The file's bytes, or nothing when there is no regular file of that name.
  static std::optional<std::string> FileBytes(const std::string& path);
  // The two success questions, which name the folder as it lies on this machine.
  std::string PageSaved() const;
  std::string SourceSaved() const;

  // Names in a directory, sorted.
  static std::vector<std::string> Entries(const std::string& dir);
  // Descriptors of this process open on files under `dir`.
  static std::vector<std::string> OpenFilesUnder(const std::string& dir);

  testing_support::TempDrive drive;
  testing_support::Recorders recorders;
  testing_support::TestServer site;

 private:
  bool DocumentReady();
  std::unique_ptr<browser::BrowserFactory> factory_;
  std::unique_ptr<app::Context> context_;
};

// What a plain message shows: the text, captioned with the application title, one OK button, no icon.
::testing::AssertionResult IsPlainMessage(const testing_support::ShownDialog& shown, const std::string& text);
// The success question: Yes/No, question icon, "Başarılı Kaydetme!".
::testing::AssertionResult IsQuestion(const testing_support::ShownDialog& shown, const std::string& text);

inline constexpr const char* kTryAgain = "Kaydetme Hatası! Lütfen Tekrar Deneyin!";

// A page with `title` (already escaped for HTML) and some Turkish text.
std::string PageWithTitle(const std::string& escaped_title);

}  // namespace save_testing

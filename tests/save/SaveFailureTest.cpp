// Saves that fail: what the user is told, that no question follows, and what
// became of the file: a file the user had of that name stays as it was, and
// nothing is left beside it. The engine plays every case it can be brought
// to; the double plays a failing save and a failing read of the title.
#include <glib/gstdio.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "SaveFixture.h"
#include "app/Unit4.h"
#include "framework/Application.h"
#include "framework/Files.h"
#include "framework/Paths.h"

namespace save_testing {
namespace {

namespace fs = std::filesystem;

enum class FileAfter {
  Nothing,         // the folder holds nothing
  NoFolder,        // the folder is still missing
  DirectoriesKept, // the directories in the way are as they were
  EarlierKept,     // the files saved before under the same names are byte for byte as they were
};

class SaveFailures;

struct FailureCase {
  const char* name;
  Engine engine;
  std::function<void(SaveFailures&)> arrange;
  std::string html_message;
  FileAfter file;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.name; }

class SaveFailures : public SaveFixture, public ::testing::WithParamInterface<FailureCase> {
 public:
  // What the cases arrange their window with.
  using SaveFixture::Double;
  using SaveFixture::Folder;
  using SaveFixture::InFolder;
  using SaveFixture::LoadPage;
  using SaveFixture::ShowSaveWindowFor;
  using SaveFixture::WaitForDocument;
  using SaveFixture::site;
  using SaveFixture::WaitForPage;
  using SaveFixture::WaitForTitle;
  using SaveFixture::WaitForErrorPage;
};

constexpr const char* kPartial = "<html><body>yarım kal";
constexpr const char* kKeptName = "içerik";
// The failure code a document gives for a general error.
constexpr std::int32_t kSaveFailed = static_cast<std::int32_t>(0x80004005u);

void DirectoryInTheWay(SaveFailures& t, const std::string& name) {
  fs::create_directory(t.InFolder(name));
  std::ofstream(t.InFolder(name) + "/" + kKeptName) << "korunur";
}

void PageThatStalls(SaveFailures& t) {
  // The title arrives, the rest of the page never does.
  const std::string head = "<html><head><title>Durgun</title></head><body><p>" + std::string(4096, 'i');
  t.site.Hold("/durgun", head, head.size() + 100000);
  t.ShowSaveWindowFor(t.site.Url("/durgun"));
  ASSERT_TRUE(t.WaitForTitle("Durgun"));
}

// The document writes part of itself, then reports failure.
void DocumentSaveFails(SaveFailures& t) {
  t.ShowSaveWindowFor("yarim.test");
  browser::FakeBrowser& control = t.Double();
  control.has_document = true;
  control.title = "Yarım";
  control.markup = kPartial;
  control.save_result = kSaveFailed;
}

const FailureCase kCases[] = {
    {"no_document_yet", Engine::Real,
     [](SaveFailures& t) {
       // Pressed before the loop has run once more: the page cannot have arrived.
       t.site.Page("/gec", PageWithTitle("Geç"));
       t.ShowSaveWindowFor(t.site.Url("/gec"));
     },
     "Döküman Yüklü Değil!", FileAfter::Nothing},
    {"image_document", Engine::Real,
     [](SaveFailures& t) {
       static const unsigned char png[] = {
           0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
           0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4,
           0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
           0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
           0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
       t.site.Page("/resim.png", std::string(reinterpret_cast<const char*>(png), sizeof png), "image/png");
       t.ShowSaveWindowFor(t.site.Url("/resim.png"));
       ASSERT_TRUE(t.WaitForDocument());
     },
     kTryAgain, FileAfter::EarlierKept},
    {"page_that_stalls", Engine::Real, PageThatStalls, "Kaydetme Hatası!", FileAfter::EarlierKept},
    // The file the save opened was new: nothing of it is left.
    {"page_that_stalls_no_earlier_file", Engine::Real, PageThatStalls, "Kaydetme Hatası!", FileAfter::Nothing},
    {"load_failed", Engine::Real,
     [](SaveFailures& t) {
       std::string refused;
       {
         testing_support::TestServer gone;
         refused = gone.Url("/kapali");
       }
       t.ShowSaveWindowFor(refused);
       // The error page in the failed page's place has come up and finished.
       ASSERT_TRUE(t.WaitForErrorPage(refused));
     },
     "Kaydetme Hatası!", FileAfter::EarlierKept},
    {"save_folder_missing", Engine::Real,
     [](SaveFailures& t) {
       ASSERT_TRUE(t.LoadPage("/sayfa", "Sayfa", PageWithTitle("Sayfa")));
       ASSERT_EQ(g_rmdir(t.Folder().c_str()), 0);
     },
     kTryAgain, FileAfter::NoFolder},
    {"name_too_long", Engine::Real,
     [](SaveFailures& t) {
       std::string title;
       for (int i = 0; i < 130; ++i) title += "ğ";  // 260 bytes: more than a name may have
       ASSERT_TRUE(t.LoadPage("/uzun", title, PageWithTitle(title)));
     },
     kTryAgain, FileAfter::Nothing},
    {"path_is_a_directory", Engine::Real,
     [](SaveFailures& t) {
       ASSERT_TRUE(t.LoadPage("/dizin", "Dizin", PageWithTitle("Dizin")));
       DirectoryInTheWay(t, "Dizin.html");
       DirectoryInTheWay(t, "Dizin.txt");
     },
     kTryAgain, FileAfter::DirectoriesKept},
    {"document_save_fails", Engine::Double, DocumentSaveFails, "Kaydetme Hatası!", FileAfter::EarlierKept},
    {"document_save_fails_no_earlier_file", Engine::Double, DocumentSaveFails, "Kaydetme Hatası!",
     FileAfter::Nothing},
    {"title_read_fails", Engine::Double,
     [](SaveFailures& t) {
       t.ShowSaveWindowFor("baslik.test");
       browser::FakeBrowser& control = t.Double();
       control.has_document = true;
       control.title = "Başlık";
       control.markup = "<html></html>";
       control.FailNext("LocationName", "Başlık okunamadı");
       control.FailNext("LocationName", "Başlık okunamadı");
     },
     kTryAgain, FileAfter::Nothing},
};

TEST_P(SaveFailures, ReportTheirMessageAskNothingAndLeaveTheFileAsTheCaseSays) {
  const FailureCase& c = GetParam();
  Build(c.engine);
  c.arrange(*this);
  if (HasFatalFailure()) return;
  // The double's title may be primed to fail, so only the engine's is read beforehand.
  const Glib::ustring page_before = c.engine == Engine::Real ? Form4().WebBrowser1->LocationName() : "";
  // What the user saved earlier under the names this save takes.
  const std::string name = fw::PlainFileName(c.engine == Engine::Real ? page_before : Double().title);
  const std::string earlier_html = "<html>önceki kayıt</html>", earlier_text = "önceki kaynak";
  if (c.file == FileAfter::EarlierKept) {
    std::ofstream(InFolder(name + ".html"), std::ios::binary) << earlier_html;
    std::ofstream(InFolder(name + ".txt"), std::ios::binary) << earlier_text;
  }

  SaveHtml();
  ASSERT_EQ(recorders.dialogs.size(), 1u);
  EXPECT_TRUE(IsPlainMessage(recorders.dialogs[0], c.html_message));
  EXPECT_TRUE(OpenFilesUnder(drive.Root().Path()).empty());

  SaveText();
  ASSERT_EQ(recorders.dialogs.size(), 2u);
  EXPECT_TRUE(IsPlainMessage(recorders.dialogs[1], kTryAgain));
  EXPECT_TRUE(OpenFilesUnder(drive.Root().Path()).empty());

  EXPECT_TRUE(recorders.opened_folders.empty());
  EXPECT_TRUE(Form4().is_visible());
  if (c.engine == Engine::Real) {
    EXPECT_EQ(Form4().WebBrowser1->LocationName(), page_before);
  }

  switch (c.file) {
    case FileAfter::Nothing:
      EXPECT_EQ(Entries(Folder()), std::vector<std::string>{});
      break;
    case FileAfter::NoFolder:
      EXPECT_FALSE(fs::exists(Folder()));
      break;
    case FileAfter::DirectoriesKept:
      for (const char* name : {"Dizin.html", "Dizin.txt"}) {
        EXPECT_EQ(Entries(InFolder(name)), std::vector<std::string>{kKeptName}) << name;
        EXPECT_EQ(FileBytes(InFolder(name) + "/" + kKeptName), "korunur") << name;
      }
      break;
    case FileAfter::EarlierKept:
      EXPECT_EQ(Entries(Folder()), (std::vector<std::string>{name + ".html", name + ".txt"}));
      EXPECT_EQ(FileBytes(InFolder(name + ".html")), earlier_html);
      EXPECT_EQ(FileBytes(InFolder(name + ".txt")), earlier_text);
      break;
  }
  // Nothing was written beside the folder either.
  for (const std::string& name : Entries(drive.Root().Path())) EXPECT_EQ(name, "Ombrivo");
}

INSTANTIATE_TEST_SUITE_P(SavePage, SaveFailures, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- order and recovery

using SaveOrder = SaveFixture;

TEST_F(SaveOrder, TheHtmlSaveErrorComesWhileTheFileIsOpenEveryOtherMessageAfterItIsClosed) {
  Build(Engine::Double);
  ShowSaveWindowFor("sira.test");
  browser::FakeBrowser& control = Double();
  control.has_document = true;
  control.title = "Sıra";
  control.markup = kPartial;
  std::vector<std::vector<std::string>> open_while_shown;
  dynamic_cast<testing_support::RecordingDialogs&>(fw::Application::Current().GetDialogs()).while_shown = [&] {
    open_while_shown.push_back(OpenFilesUnder(Folder()));
  };

  control.save_result = kSaveFailed;
  SaveHtml();
  SaveText();
  control.save_result = 0;
  SaveHtml();
  SaveText();

  ASSERT_EQ(recorders.dialogs.size(), 4u);
  EXPECT_TRUE(IsPlainMessage(recorders.dialogs[0], "Kaydetme Hatası!"));
  EXPECT_EQ(open_while_shown[0], std::vector<std::string>{InFolder("Sıra.html")});
  EXPECT_TRUE(IsPlainMessage(recorders.dialogs[1], kTryAgain));
  EXPECT_TRUE(open_while_shown[1].empty());
  EXPECT_TRUE(IsQuestion(recorders.dialogs[2], PageSaved()));
  EXPECT_TRUE(open_while_shown[2].empty());
  EXPECT_TRUE(IsQuestion(recorders.dialogs[3], SourceSaved()));
  EXPECT_TRUE(open_while_shown[3].empty());
  EXPECT_TRUE(OpenFilesUnder(Folder()).empty());
}

TEST_F(SaveOrder, AFailedSaveLeavesNothingInTheWayOfTheNextOne) {
  Build(Engine::Real);
  const std::string body = PageWithTitle("Yeniden");
  ASSERT_TRUE(LoadPage("/yeniden", "Yeniden", body));
  ASSERT_EQ(g_rmdir(Folder().c_str()), 0);
  SaveHtml();
  SaveText();
  ASSERT_EQ(recorders.dialogs.size(), 2u);
  EXPECT_TRUE(IsPlainMessage(recorders.dialogs[1], kTryAgain));

  // The start of the program makes the folder; the user may make it again.
  ASSERT_TRUE(fw::CreateDir(app::kSaveFolder));
  SaveHtml();
  SaveText();
  ASSERT_EQ(recorders.dialogs.size(), 4u);
  EXPECT_TRUE(IsQuestion(recorders.dialogs[2], PageSaved()));
  EXPECT_TRUE(IsQuestion(recorders.dialogs[3], SourceSaved()));
  EXPECT_EQ(FileBytes(InFolder("Yeniden.html")), body);
  EXPECT_EQ(FileBytes(InFolder("Yeniden.txt")), body);
}

}  // namespace
}  // namespace save_testing

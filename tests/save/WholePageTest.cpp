// Saves that write over what stands at the file's name: an earlier save kept
// whole when the new one fails, a symbolic link replaced rather than followed,
// and a page that is still arriving written once all of it is there.
#include <glibmm/main.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SaveFixture.h"

namespace save_testing {
namespace {

namespace fs = std::filesystem;

using WholePage = SaveFixture;

TEST_F(WholePage, AFailedSaveLeavesTheEarlierSaveOfTheSameNameAsItWas) {
  Build(Engine::Real);
  const std::string body = PageWithTitle("Aynı");
  ASSERT_TRUE(LoadPage("/ayni", "Aynı", body));
  SaveHtml();
  SaveText();
  ASSERT_EQ(FileBytes(InFolder("Aynı.html")), body);

  // The same title from a server that stops halfway: the save's time runs out.
  const std::string head = "<html><head><title>Aynı</title></head><body>" + std::string(4096, 'y');
  site.Hold("/ayni-yarim", head, head.size() + 50000);
  Form4().hide();
  ShowSaveWindowFor(site.Url("/ayni-yarim"));
  ASSERT_TRUE(testing_support::SpinUntil([&] { return site.Hits("/ayni-yarim") == 1; }, std::chrono::seconds(20)));
  ASSERT_TRUE(WaitForTitle("Aynı"));
  SaveHtml();
  SaveText();

  ASSERT_EQ(recorders.dialogs.size(), 4u);
  EXPECT_TRUE(IsPlainMessage(recorders.dialogs[2], "Kaydetme Hatası!"));
  EXPECT_TRUE(IsPlainMessage(recorders.dialogs[3], kTryAgain));
  EXPECT_EQ(FileBytes(InFolder("Aynı.html")), body);
  EXPECT_EQ(FileBytes(InFolder("Aynı.txt")), body);
  EXPECT_EQ(Entries(Folder()), (std::vector<std::string>{"Aynı.html", "Aynı.txt"}));
  EXPECT_TRUE(OpenFilesUnder(drive.Root().Path()).empty());
}

TEST_F(WholePage, ASymbolicLinkAtTheNameIsReplacedAndWhatItPointsToIsLeftAlone) {
  Build(Engine::Real);
  const std::string body = PageWithTitle("Bağ");
  ASSERT_TRUE(LoadPage("/bag", "Bağ", body));
  const std::string outside = drive.Root() / "dışarıdaki";
  std::ofstream(outside, std::ios::binary) << "dokunulmaz";
  fs::create_symlink(outside, InFolder("Bağ.html"));
  // A link to nowhere, which a write through it would create.
  fs::create_symlink(drive.Root() / "olmayan", InFolder("Bağ.txt"));

  SaveHtml();
  SaveText();

  ASSERT_EQ(recorders.dialogs.size(), 2u);
  EXPECT_TRUE(IsQuestion(recorders.dialogs[0], PageSaved()));
  EXPECT_TRUE(IsQuestion(recorders.dialogs[1], SourceSaved()));
  // FileBytes reads regular files only, never through a link.
  EXPECT_EQ(FileBytes(InFolder("Bağ.html")), body);
  EXPECT_EQ(FileBytes(InFolder("Bağ.txt")), body);
  EXPECT_EQ(FileBytes(outside), "dokunulmaz");
  EXPECT_EQ(Entries(drive.Root().Path()), (std::vector<std::string>{"Ombrivo", "dışarıdaki"}));
  EXPECT_EQ(Entries(Folder()), (std::vector<std::string>{"Bağ.html", "Bağ.txt"}));
}

TEST_F(WholePage, APageStillArrivingIsSavedWholeOnceItHasArrived) {
  Build(Engine::Real);
  const std::string head =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Yavaş</title></head><body>" + std::string(4096, 'i');
  const std::string rest = std::string(200000, 'y') + "</body></html>\n";
  site.Hold("/yavas", head, head.size() + rest.size());
  ShowSaveWindowFor(site.Url("/yavas"));
  ASSERT_TRUE(WaitForTitle("Yavaş"));
  // The server sends the rest while the save is under way.
  Glib::signal_idle().connect_once([&] { site.Release("/yavas", rest); });

  SaveHtml();
  SaveText();

  ASSERT_EQ(recorders.dialogs.size(), 2u);
  EXPECT_TRUE(IsQuestion(recorders.dialogs[0], PageSaved()));
  EXPECT_TRUE(IsQuestion(recorders.dialogs[1], SourceSaved()));
  EXPECT_EQ(FileBytes(InFolder("Yavaş.html")), head + rest);
  EXPECT_EQ(FileBytes(InFolder("Yavaş.txt")), head + rest);
}

}  // namespace
}  // namespace save_testing

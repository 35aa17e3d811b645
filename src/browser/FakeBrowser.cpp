/*
 * A browser control without an engine, driven by hand. Commands are written to `log`, and Navigate
 * keeps a history of addresses but loads nothing: the caller plays the engine's later events with
 * Commit, Finish and SetProgress. FailNext queues an error that MaybeFail throws from the next
 * call of that operation. Commands that can fail this way log themselves first, so a failed call
 * still shows in `log`, and they fail before changing any state.
 */
#include "browser/FakeBrowser.h"

#include <algorithm>

#include "framework/Dispatch.h"

namespace browser {
namespace {

// One object plays both the document and its persist interface. It holds a reference to its
// browser, so it must not outlive it, and it reads the markup when Save is called, not when it is
// made.
class FakeDocument : public Document, public PersistStreamInit {
 public:
  FakeDocument(FakeBrowser& owner) : owner_(owner) {}
  PersistStreamInit& QueryPersistStreamInit() override {
    if (!owner_.html_document) throw Error("Belge bu arabirimi desteklemiyor");
    return *this;
  }
  // The bytes are written whatever `save_result` is, so a failing result still leaves data in the
  // stream.
  std::int32_t Save(Stream& stream, bool) override {
    stream.Write(owner_.markup.data(), owner_.markup.size());
    return owner_.save_result;
  }

 private:
  FakeBrowser& owner_;
};

}  // namespace

FakeBrowser::FakeBrowser() : widget_("") {}

void FakeBrowser::Commit() { start_.Committed(); }

void FakeBrowser::Finish() {
  // The end is noted before the handler runs, so that a Navigate from inside it begins a new start
  // that this call does not end.
  start_.Ended();
  if (OnDocumentComplete) OnDocumentComplete();
}

void FakeBrowser::FailNext(const std::string& operation, const std::string& message) {
  failures_.emplace_back(operation, message);
}

// Takes the oldest queued failure of that exact name and removes it before throwing, so each one
// strikes a single call. The message is copied first because the erase invalidates `it`.
void FakeBrowser::MaybeFail(const std::string& operation) const {
  auto it = std::find_if(failures_.begin(), failures_.end(),
                         [&](const auto& f) { return f.first == operation; });
  if (it == failures_.end()) return;
  std::string message = it->second;
  failures_.erase(it);
  throw Error(message);
}

void FakeBrowser::Navigate(const Glib::ustring& address) {
  log.push_back("Navigate " + address.raw());
  MaybeFail("Navigate");
  // Drops the pages ahead of the present one: with a, b, c and position 0, going to d leaves a, d
  // and position 1.
  history_.resize(position_ + 1);
  history_.push_back(AddressToLoad(address));
  position_ = static_cast<int>(history_.size()) - 1;
  url = history_.back();
  title.clear();
  Changed();
  start_.Ask(url);
}

FakeBrowser::PageProperty& FakeBrowser::PageProperty::operator=(const Glib::ustring& value) {
  // Setting the value it already has raises no location change.
  if (value == value_) return *this;
  value_ = value;
  owner_.Changed();
  return *this;
}

void FakeBrowser::Changed() {
  if (OnLocationChange) OnLocationChange();
}

void FakeBrowser::SetProgress(double fraction) {
  progress = fraction;
  if (OnProgressChange) OnProgressChange();
}

// Moves through the history without asking `start_`, unlike Navigate; at the first page it throws
// and the position stays.
void FakeBrowser::GoBack() {
  log.push_back("GoBack");
  MaybeFail("GoBack");
  if (position_ <= 0) throw Error("Geri gidilecek sayfa yok");
  url = history_[--position_];
  Changed();
}

void FakeBrowser::GoForward() {
  log.push_back("GoForward");
  MaybeFail("GoForward");
  if (position_ + 1 >= static_cast<int>(history_.size())) throw Error("İleri gidilecek sayfa yok");
  url = history_[++position_];
  Changed();
}

void FakeBrowser::Refresh() {
  log.push_back("Refresh");
  MaybeFail("Refresh");
}

void FakeBrowser::Print() {
  log.push_back("Print");
  MaybeFail("Print");
}

void FakeBrowser::ShowSourceOf(WebBrowser& page) {
  // The reference cast throws std::bad_cast for any other kind of browser, before anything is
  // logged or changed.
  auto& of = dynamic_cast<FakeBrowser&>(page);
  log.push_back("ShowSourceOf " + of.url.raw());
  markup = of.markup;
  url = "view-source:" + of.url.raw();
  title = "Kaynak: " + (of.title.raw().empty() ? of.url.raw() : of.title.raw());
}

void FakeBrowser::Stop() {
  log.push_back("Stop");
  MaybeFail("Stop");
  start_.Drop();
}

Glib::ustring FakeBrowser::LocationName() const {
  // Counted before the possible failure, so reads that throw are included.
  ++property_reads;
  MaybeFail("LocationName");
  return title;
}

Glib::ustring FakeBrowser::LocationURL() const {
  ++property_reads;
  MaybeFail("LocationURL");
  return url;
}

std::unique_ptr<Document> FakeBrowser::GetDocument() {
  MaybeFail("Document");
  if (!has_document) return nullptr;
  return std::make_unique<FakeDocument>(*this);
}

void FakeBrowser::SetZoomLevel(double level) {
  // Adding 0.5 rounds to the nearest percent: 1.15 * 100 comes out just under 115, and the cast
  // alone would log 114.
  log.push_back("Zoom " + std::to_string(static_cast<int>(level * 100 + 0.5)) + "%");
  zoom_ = level;
}

void FakeBrowser::Find(const Glib::ustring& text) {
  log.push_back("Find " + text.raw());
  // An empty text is logged but reports no count.
  if (text.empty()) return;
  const std::string page = Glib::ustring(markup).casefold().raw(), wanted = text.casefold().raw();
  int matches = 0;
  // Steps past each whole match, so matches do not overlap: "aa" is found twice in "aaaa". The
  // search runs over the raw markup, tags included.
  for (std::size_t at = page.find(wanted); at != std::string::npos; at = page.find(wanted, at + wanted.size()))
    ++matches;
  if (OnMatchesCounted) OnMatchesCounted(matches);
}

void FakeBrowser::FindNext() { log.push_back("FindNext"); }

void FakeBrowser::FindPrevious() { log.push_back("FindPrevious"); }

void FakeBrowser::EndFind() { log.push_back("EndFind"); }

void FakeBrowser::ConfineTo(const Glib::ustring& address) {
  log.push_back("ConfineTo " + address.raw());
  MaybeFail("ConfineTo");
  // Called only for its exception; it comes before the assignment so that a bad address leaves the
  // earlier confinement in force.
  OriginOf(address);  // raises for an address without a host, as the engine's control does
  confinement_ = address;
}

void FakeBrowser::Unconfine() {
  log.push_back("Unconfine");
  confinement_.clear();
}

WebBrowser* FakeBrowser::RaiseNewWindow() {
  WebBrowser* target = nullptr;
  bool cancel = false;
  // The request arrives like any event of the control: errors end in the default error report.
  if (OnNewWindow2) fw::Dispatch([&] { OnNewWindow2(target, cancel); });
  if (cancel || !target) return nullptr;
  // The new window takes on its opener's confinement before the caller gets it.
  if (!confinement_.empty()) target->ConfineTo(confinement_);
  return target;
}

std::unique_ptr<WebBrowser> FakeBrowserFactory::Create() {
  auto browser = std::make_unique<FakeBrowser>();
  // `made` keeps a bare pointer while the caller owns the browser, so an entry is good only as
  // long as that owner keeps it.
  made.push_back(browser.get());
  return browser;
}

}  // namespace browser

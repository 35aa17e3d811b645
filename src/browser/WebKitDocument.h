#pragma once
// The document a control hands out: it writes the page on show, once the
// whole of it has arrived, and only while it is still the page asked for.
#include <memory>

#include "browser/GObject.h"
#include "browser/WebBrowser.h"

namespace browser {

class PageLoad;

class WebKitDocument : public Document, public PersistStreamInit {
 public:
  WebKitDocument(std::shared_ptr<PageLoad> load, WebKitWebResource* resource);

  PersistStreamInit& QueryPersistStreamInit() override;
  std::int32_t Save(Stream& stream, bool clear_dirty) override;

 private:
  std::shared_ptr<PageLoad> load_;
  GObjectPtr<WebKitWebResource> resource_;
};

}  // namespace browser

#pragma once
// Presents an open file as the stream a document writes itself to; the file
// stays the opener's to close.
#include "browser/WebBrowser.h"
#include "framework/Files.h"

namespace browser {

class StreamAdapter : public Stream {
 public:
  explicit StreamAdapter(fw::FileStream& file) : file_(file) {}
  void Write(const void* data, std::size_t size) override { file_.Write(data, size); }

 private:
  fw::FileStream& file_;
};

}  // namespace browser

#pragma once
// The files arriving at the moment, as the windows show them: with no engine
// type, so that a window can watch them with a double in its tests too.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace browser {

struct DownloadProgress {
  int id;
  std::string name;        // as it will be kept
  std::uint64_t received;  // bytes so far
  std::uint64_t total;     // 0 when the server did not say
};

class DownloadList {
 public:
  virtual ~DownloadList() = default;
  // The files the user said yes to that are still arriving, oldest first.
  virtual std::vector<DownloadProgress> Running() const = 0;
  // Stops one and leaves nothing of it behind; an id that has ended is ignored.
  virtual void Cancel(int id) = 0;
  // A file started arriving, moved on or ended.
  std::function<void()> OnChange;
};

}  // namespace browser

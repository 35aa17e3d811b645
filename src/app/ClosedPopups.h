#pragma once
// A closed popup window is hidden, not destroyed, so that what its page was
// doing goes on. Each one holds a page and its share of a page process, so
// the program keeps only the most recently closed: past that many, the one
// closed longest ago goes, page and all, and its own popups pass to its owner.
#include <cstddef>
#include <list>

namespace app {

class TForm3;

class ClosedPopups {
 public:
  static constexpr std::size_t kKept = 20;

  // `popup` has just been closed.
  void Closed(TForm3& popup);
  // `popup` is on the screen again, or about to be destroyed.
  void Reopened(TForm3& popup);
  std::size_t Count() const { return closed_.size(); }

 private:
  // Oldest first.
  std::list<TForm3*> closed_;
};

}  // namespace app

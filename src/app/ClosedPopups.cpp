#include "app/ClosedPopups.h"

#include "app/Unit3.h"

namespace app {

void ClosedPopups::Closed(TForm3& popup) {
  Reopened(popup);
  closed_.push_back(&popup);
  while (closed_.size() > kKept) {
    TForm3* oldest = closed_.front();
    closed_.pop_front();
    // Every popup has an owner: the window whose page asked for it.
    oldest->Owner()->DestroyOwned(*oldest);
  }
}

void ClosedPopups::Reopened(TForm3& popup) { closed_.remove(&popup); }

}  // namespace app

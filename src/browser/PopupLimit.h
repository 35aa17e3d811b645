#pragma once
// Windows that a page opens without the user asking for them. Every one of
// them costs a window and a page in the asking page's process, so a page that
// opens them in a loop gets only a few; what the user asks for always opens.
#include <memory>

namespace browser {

inline constexpr int kPopupsWithoutGesturePerPageLoad = 20;

class PopupBudget {
 public:
  // Counts one more window opened without the user asking; false once the page has had its share.
  bool Take() {
    if (left_ == 0) return false;
    --left_;
    return true;
  }

 private:
  int left_ = kPopupsWithoutGesturePerPageLoad;
};

// A page load's share. Popups opened without the user asking draw on their
// opener's share, so that popups opening popups cannot multiply it.
using PopupShare = std::shared_ptr<PopupBudget>;
inline PopupShare FreshPopupShare() { return std::make_shared<PopupBudget>(); }

}  // namespace browser

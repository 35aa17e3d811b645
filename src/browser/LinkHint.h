#pragma once
// The address of the link under the pointer, in a small label over the
// bottom-left corner of the page, as desktop browsers show it.
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

namespace browser {

class LinkHint {
 public:
  LinkHint();
  // The area the page goes in; the hint lies over it and lets the pointer through.
  Gtk::Overlay& Area() { return area_; }
  // Shows `address`, or hides the hint when it is empty.
  void Show(const Glib::ustring& address);
  // The address shown; empty while the hint is hidden.
  Glib::ustring Shown() const;
  const Gtk::Label& Label() const { return label_; }

 private:
  Gtk::Overlay area_;
  Gtk::Label label_;
  Glib::RefPtr<Gtk::CssProvider> style_;
};

}  // namespace browser

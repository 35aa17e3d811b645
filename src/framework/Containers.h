#pragma once
// Containers: children placed in pixels, panels, layers, and tab pages.
#include <gtkmm/fixed.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <utility>
#include <vector>

namespace fw {

// Children placed in pixels. Each gets exactly its rectangle, whatever its
// text wants in the fonts installed, and is drawn cut to it: a caption that
// does not fit is drawn smaller inside its control (FitText), which never
// grows, and the children decide nothing of the container's own size.
class Placement : public Gtk::Fixed {
 public:
  void Place(Gtk::Widget& child, int left, int top, int width, int height);

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  // Where the child stands within the container; empty for a hidden one.
  Gdk::Rectangle Rectangle(const Gtk::Widget& child) const;
};

// A panel: a bevel around children placed in pixels, or around one child that fills it.
class Panel : public Gtk::Frame {
 public:
  enum class Bevel { None, Raised, Lowered };
  explicit Panel(Bevel bevel = Bevel::Raised);
  void Place(Gtk::Widget& child, int left, int top, int width, int height);
  void Fill(Gtk::Widget& child);
  // Keyboard order among the placed children; hidden and disabled ones are passed over.
  void SetTabOrder(const std::vector<Gtk::Widget*>& order);

 private:
  Placement fixed_;
};

// The frame's shadow that draws a bevel.
Gtk::ShadowType BevelShadow(Panel::Bevel bevel);

// One child that fills the area, and others placed in pixels in front of it,
// each given exactly its rectangle as in a Placement.
class Layers : public Gtk::Overlay {
 public:
  Layers();
  void Fill(Gtk::Widget& child) { add(child); }
  void Place(Gtk::Widget& child, int left, int top, int width, int height);

 private:
  std::vector<std::pair<const Gtk::Widget*, Gdk::Rectangle>> placed_;
};

// A page of a PageControl: one child fills it, others may be placed in pixels in front of it.
class TabSheet : public Layers {
 public:
  explicit TabSheet(const Glib::ustring& caption);
  ~TabSheet() override;
  const Glib::ustring& Caption() const { return caption_; }
  void SetCaption(const Glib::ustring& caption);
  Gtk::Label& TabLabel() { return label_; }
  // What assistive technology reads on the tab while its caption is empty.
  void SetUntitledName(const Glib::ustring& name) {
    untitled_name_ = name;
    NameTab();
  }
  // The tab's name for assistive technology: its caption, or the untitled
  // name, then its place among the tabs, so that tabs of the same title are
  // told apart. The caption shown stays as it is.
  void NameTab();
  // Runs each time the page becomes visible.
  std::function<void()> OnShow;

  // A form about to appear runs the show events of the pages that appear with
  // it before it maps them; the map that follows then runs nothing more.
  void ShowWithForm();
  void EndShowWithForm() { shown_with_form_ = false; }

 private:
  void RunShowEvent();

  Glib::ustring caption_;
  Glib::ustring untitled_name_;
  Gtk::Label label_;
  bool shown_with_form_ = false;
};

class PageControl : public Gtk::Notebook {
 public:
  PageControl();
  void AddPage(TabSheet& page);
  int ActivePageIndex() const { return get_current_page(); }
  // The page shown becomes visible and runs its show event, as for a click on its tab.
  void SetActivePageIndex(int index) { set_current_page(index); }
  // The page `step` places further on, round from the last to the first.
  void SelectNextPage(int step);

 protected:
  // Ctrl+Tab and Ctrl+Page Up/Down belong to the window's shortcuts, which
  // step through the pages with them; the notebook's own bindings would move
  // the focus out of it, or step without the window knowing.
  bool on_key_press_event(GdkEventKey* event) override;
};

}  // namespace fw

#pragma once
// A form: a top-level window with create and show events, modeless or modal
// showing, and the forms it owns (destroyed with it).
#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/window.h>
#include <gtkmm/windowgroup.h>

#include "framework/Shortcuts.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fw {

enum class BorderStyle { Single, Sizeable, None };

class Form : public Gtk::Window {
 public:
  Form();
  ~Form() override;

  std::function<void()> OnCreate;
  // Runs every time the form is shown, before it appears on the screen and
  // after the pages that appear with it have run their own show events.
  std::function<void()> OnShow;

  const Glib::ustring& Caption() const { return caption_; }
  // Writing the caption the window already has changes nothing.
  void SetCaption(const Glib::ustring& caption);

  void SetClientSize(int width, int height);
  void SetBorderStyle(BorderStyle style);
  void SetStayOnTop(bool on_top);

  // Gives the form a window group of its own, so that it takes input while
  // another form is shown modally.
  void UseOwnWindowGroup();

  // Shows the form and runs a nested loop until it is closed or hidden. Timers
  // keep ticking and forms of other window groups stay usable meanwhile.
  void ShowModal();
  bool Modal() const { return static_cast<bool>(modal_loop_); }
  // Closing the main form ends the application; any other form is hidden,
  // then told by OnClose.
  void Close();
  std::function<void()> OnClose;

  // Forms that live as long as this one, such as popup windows.
  template <class F, class... Args>
  F& CreateOwned(Args&&... args) {
    auto form = std::make_unique<F>(std::forward<Args>(args)...);
    F& ref = *form;
    form->owner_ = this;
    owned_.push_back(std::move(form));
    ref.DoCreate();
    return ref;
  }
  const std::vector<std::unique_ptr<Form>>& Owned() const { return owned_; }
  // The form that owns this one; null for the application's forms.
  Form* Owner() const { return owner_; }
  // Destroys `form`, one of this form's own, ahead of this one. The forms it
  // owns pass to this one, so that they live on.
  void DestroyOwned(Form& form);

  // The client area: the form's regions are packed into it from the top.
  Gtk::Box& Client() { return client_; }

  // The form's keyboard and mouse-button shortcuts.
  Shortcuts& Keys() { return keys_; }

  void DoCreate();

 protected:
  void on_show() override;
  void on_hide() override;
  bool on_delete_event(GdkEventAny* event) override;
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  Gtk::Box client_{Gtk::ORIENTATION_VERTICAL};
  Glib::ustring caption_;
  Glib::RefPtr<Gtk::WindowGroup> group_;
  Glib::RefPtr<Glib::MainLoop> modal_loop_;
  std::vector<std::unique_ptr<Form>> owned_;
  Form* owner_ = nullptr;
  Shortcuts keys_{*this};
};

}  // namespace fw

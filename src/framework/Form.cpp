#include "framework/Form.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/notebook.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>

#include "framework/Application.h"
#include "framework/Controls.h"
#include "framework/Dispatch.h"
#include "framework/Text.h"

namespace fw {

Form::Form() {
  get_style_context()->add_class("fw-form");
  set_position(Gtk::WIN_POS_CENTER);
  add(client_);
  client_.show();
}

Form::~Form() {
  // Owned forms go first, newest first, while this one still stands.
  while (!owned_.empty()) owned_.pop_back();
  if (modal_loop_) modal_loop_->quit();
}

void Form::SetCaption(const Glib::ustring& caption) {
  if (caption.raw() == caption_.raw()) return;
  caption_ = caption;
  set_title(caption);
}

void Form::SetClientSize(int width, int height) {
  client_.set_size_request(width, height);
  set_default_size(width, height);
}

void Form::SetBorderStyle(BorderStyle style) {
  set_decorated(style != BorderStyle::None);
  set_resizable(style == BorderStyle::Sizeable);
}

void Form::SetStayOnTop(bool on_top) { set_keep_above(on_top); }

void Form::UseOwnWindowGroup() {
  group_ = Gtk::WindowGroup::create();
  group_->add_window(*this);
}

void Form::DoCreate() {
  if (OnCreate) Dispatch(OnCreate);
}

namespace {

// The pages that become visible when the form maps: the shown page of each
// page control on the way, and pages within them.
void CollectShowingPages(Gtk::Widget& widget, std::vector<TabSheet*>& pages) {
  if (!widget.get_visible()) return;
  if (auto* sheet = dynamic_cast<TabSheet*>(&widget)) pages.push_back(sheet);
  if (auto* notebook = dynamic_cast<Gtk::Notebook*>(&widget)) {
    if (Gtk::Widget* page = notebook->get_nth_page(notebook->get_current_page()))
      CollectShowingPages(*page, pages);
    return;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : container->get_children()) CollectShowingPages(*child, pages);
}

}  // namespace

void Form::on_show() {
  // The show events run before the window maps, the pages appearing with it
  // first: what they start, page loads above all, then runs while the window
  // is being drawn instead of after it.
  std::vector<TabSheet*> pages;
  CollectShowingPages(client_, pages);
  for (TabSheet* page : pages) page->ShowWithForm();
  if (OnShow) Dispatch(OnShow);
  Gtk::Window::on_show();
  // A page that a handler swapped out before the map did not map; it must
  // still run its show event when it is selected later.
  for (TabSheet* page : pages) page->EndShowWithForm();
}

void Form::on_hide() {
  Gtk::Window::on_hide();
  if (modal_loop_) modal_loop_->quit();
}

void Form::ShowModal() {
  if (modal_loop_) return;
  if (Application::Exists()) {
    Form* main = Application::Current().MainForm();
    if (main && main != this) set_transient_for(*main);
  }
  set_modal(true);
  auto loop = Glib::MainLoop::create();
  modal_loop_ = loop;
  show();
  present();
  if (get_visible()) loop->run();
  modal_loop_.reset();
  set_modal(false);
}

void Form::DestroyOwned(Form& form) {
  auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& owned) { return owned.get() == &form; });
  if (it == owned_.end()) throw Error("Bu pencere bu formun değil");
  std::unique_ptr<Form> going = std::move(*it);
  owned_.erase(it);
  for (auto& passed : going->owned_) {
    passed->owner_ = this;
    owned_.push_back(std::move(passed));
  }
  going->owned_.clear();
}

void Form::Close() {
  if (Application::Exists() && Application::Current().MainForm() == this) {
    hide();
    Application::Current().Terminate();
    return;
  }
  hide();
  if (OnClose) OnClose();
}

bool Form::on_delete_event(GdkEventAny*) {
  Close();
  return true;
}

bool Form::on_key_press_event(GdkEventKey* event) {
  // GTK's own order (mnemonics and accelerators, the focused control and its
  // parents, the window's bindings) with the shortcuts around the focused
  // control: a page's field or dialog gets its keys before the window does,
  // except the few keys the window keeps for itself.
  if (keys_.Run(*event, Shortcuts::Order::BeforeFocus)) return true;
  if (gtk_window_activate_key(gobj(), event)) return true;
  if (gtk_window_propagate_key_event(gobj(), event)) return true;
  if (keys_.Run(*event, Shortcuts::Order::AfterFocus)) return true;
  return gtk_bindings_activate_event(G_OBJECT(gobj()), event);
}

}  // namespace fw

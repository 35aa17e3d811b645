// Forms: modal showing and the caption.
#include <glibmm/main.h>

#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "framework/Controls.h"
#include "framework/Form.h"
#include "framework/Timer.h"

using fwtest::FrameworkTest;
using testing_support::SpinUntil;

namespace {

// A form with one button that counts its clicks.
struct ButtonForm : fw::Form {
  ButtonForm() {
    Client().pack_start(panel, true, true);
    panel.Place(button, 10, 10, 75, 25);
    panel.show_all();
    SetClientSize(200, 100);
    button.OnClick = [this] { ++clicks; };
  }
  fw::Panel panel;
  fw::BitBtn button{"Tamam"};
  int clicks = 0;
};

// Ends a modal loop that the test could not end, so that a fault fails the test instead of hanging it.
struct ModalBound {
  explicit ModalBound(fw::Form& form)
      : connection(Glib::signal_timeout().connect_seconds(
            [this, &form] {
              expired = true;
              form.hide();
              return false;
            },
            20)) {}
  ~ModalBound() { connection.disconnect(); }
  sigc::connection connection;
  bool expired = false;
};

}  // namespace

TEST_F(FrameworkTest, ShowModalRunsUntilTheFormIsClosedOrHidden) {
  struct Case {
    const char* how;
    std::function<void(fw::Form&)> end;
  } cases[] = {
      {"Close", [](fw::Form& f) { f.Close(); }},
      {"hide", [](fw::Form& f) { f.hide(); }},
      {"close button", [](fw::Form& f) { fwtest::SendDelete(f); }},
  };
  for (const auto& c : cases) {
    fw::Form modal;
    std::vector<std::string> order;
    bool modal_while_running = false;
    Glib::signal_timeout().connect_once(
        [&] {
          modal_while_running = modal.Modal() && modal.get_modal() && modal.get_visible();
          order.push_back("end");
          c.end(modal);
          order.push_back("ended");
        },
        50);
    ModalBound bound(modal);
    modal.ShowModal();
    order.push_back("returned");
    EXPECT_FALSE(bound.expired) << c.how;
    EXPECT_TRUE(modal_while_running) << c.how;
    EXPECT_EQ(order, (std::vector<std::string>{"end", "ended", "returned"})) << c.how;
    EXPECT_FALSE(modal.get_visible()) << c.how;
    EXPECT_FALSE(modal.Modal()) << c.how;
    EXPECT_FALSE(modal.get_modal()) << c.how;
  }
}

TEST_F(FrameworkTest, WhileModalTimersTickAndFormsOfTheirOwnGroupTakeInput) {
  ButtonForm modal;
  ButtonForm own_group;
  own_group.UseOwnWindowGroup();
  ButtonForm same_group;
  fw::Timer timer(20, true);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };

  int ticks_while_modal = -1;
  bool shown = false;
  int own_clicks = -1, blocked_clicks = -1, modal_clicks = -1;
  // Runs inside the modal loop: everything here happens while ShowModal has not returned.
  Glib::signal_timeout().connect_once(
      [&] {
        const int before = ticks;
        SpinUntil([&] { return ticks >= before + 3; });
        ticks_while_modal = ticks - before;
        own_group.show();
        same_group.show();
        SpinUntil([&] { return own_group.get_mapped() && same_group.get_mapped(); });
        testing_support::SpinUntilLaidOut(own_group);
        testing_support::SpinUntilLaidOut(same_group);
        shown = own_group.get_visible();
        fwtest::Click(own_group.button);
        fwtest::Click(same_group.button);
        fwtest::Click(modal.button);
        // Input is handled in order: once the last click has arrived, the blocked one has had its chance.
        SpinUntil([&] { return modal.clicks == 1; });
        own_clicks = own_group.clicks;
        blocked_clicks = same_group.clicks;
        modal_clicks = modal.clicks;
        modal.Close();
      },
      50);
  ModalBound bound(modal);
  modal.ShowModal();
  EXPECT_FALSE(bound.expired);
  EXPECT_GE(ticks_while_modal, 3);
  EXPECT_TRUE(shown);
  EXPECT_EQ(own_clicks, 1);
  EXPECT_EQ(modal_clicks, 1);
  // A form of the modal form's group is what modality keeps out.
  EXPECT_EQ(blocked_clicks, 0);

  // After the modal loop, the other form takes input again.
  fwtest::Click(same_group.button);
  EXPECT_EQ(same_group.clicks, 1);
}

TEST_F(FrameworkTest, CaptionIsWrittenOnlyWhenItChanges) {
  fw::Form form;
  int notified = 0;
  form.property_title().signal_changed().connect([&] { ++notified; });
  form.SetCaption("Ombrivo");
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(form.get_title(), "Ombrivo");
  form.SetCaption("Ombrivo");
  EXPECT_EQ(notified, 1);
  form.SetCaption("Ombrivo - Sayfa");
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(form.Caption(), "Ombrivo - Sayfa");
  EXPECT_EQ(form.get_title(), "Ombrivo - Sayfa");
}

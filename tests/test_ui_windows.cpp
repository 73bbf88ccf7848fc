// Window states as a window system drives them: maximising and restoring,
// hiding a maximised window and showing it again, minimising a maximised
// one. The form keeps its normal bounds apart from the maximised ones, and
// the window system's reports while maximised change neither its place nor
// its normal size.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/headless.h"

namespace ui {
// Bounds in a failure's report as x, y, width x height.
static void PrintTo(const Rect& r, std::ostream* os) { *os << r.x << ", " << r.y << ", " << r.w << " x " << r.h; }
}  // namespace ui

namespace {

using ui::FrameExtents;
using ui::Rect;
using ui::WindowState;

// A small window manager over the headless host. It maps a window with the
// bounds the form asks for and keeps them as the normal bounds it restores;
// it reports states, moves, sizes and frames in the order of a real one:
// openbox changes the frame (the title bar only when maximised) after the
// state and the size; the web page keeps one frame and reports the state
// first, then the size.
struct WindowManager : ui::HeadlessHost {
  struct Kind {
    const char* name;
    FrameExtents normal, maximized;
    int screenW, screenH;  // the client area of a maximised window
  };
  explicit WindowManager(const Kind& k) : kind(k) {}

  Kind kind;
  ui::Application* app = nullptr;
  Rect remembered;               // outer corner and client size it restores
  std::vector<Rect> mappedWith;  // the instructions window's

  void showWindow(ui::Form& f) override {
    HeadlessHost::showWindow(f);
    remembered = f.normalBounds();
    if (f.Caption.get() == "Form6") mappedWith.push_back(remembered);
    app->windowFrameKnown(f, kind.normal);
    if (f.State == WindowState::Maximized) fill(f);
  }
  void boundsChanged(ui::Form& f) override {
    if (f.State == WindowState::Normal) remembered = f.normalBounds();
  }
  FrameExtents defaultFrame(const ui::Form&) const override { return {4, 23, 4, 4}; }

  void fill(ui::Form& f) {
    app->windowMoved(f, 0, 0);
    app->windowResized(f, kind.screenW, kind.screenH);
    app->windowFrameKnown(f, kind.maximized);
  }
  void maximize(ui::Form& f) {
    if (f.State == WindowState::Normal) remembered = {f.Left, f.Top, f.ClientWidth, f.ClientHeight};
    app->windowStateChanged(f, WindowState::Maximized);
    fill(f);
  }
  void restore(ui::Form& f) {
    app->windowStateChanged(f, WindowState::Normal);
    app->windowMoved(f, remembered.x, remembered.y);
    app->windowFrameKnown(f, kind.normal);
    app->windowResized(f, remembered.w, remembered.h);
  }
  void minimize(ui::Form& f) { app->windowStateChanged(f, WindowState::Minimized); }
  void unminimize(ui::Form& f, WindowState back) { app->windowStateChanged(f, back); }
};

// The instructions window's make: an outer size of 357 x 291 at 190, 112.
void makeWindow(ui::Form& f) {
  f.Caption = "Form6";
  f.Left = 190;
  f.Top = 112;
  f.SetOuterSize(357, 291);
}

TEST(WindowStates, MaximiseRestoreHideShowAndMinimiseKeepTheNormalBounds) {
  const WindowManager::Kind kinds[] = {
      {"openbox", {1, 20, 1, 5}, {0, 19, 0, 0}, 1280, 1005},
      {"web page", {4, 23, 4, 4}, {4, 23, 4, 4}, 1016, 741},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    WindowManager wm(kind);
    ui::Application app(wm);
    wm.app = &app;
    ui::Form* main = nullptr;
    ui::Form* f = nullptr;
    app.CreateForm(main);
    app.CreateForm(f);
    makeWindow(*f);
    app.start();
    f->Visible = true;
    // The outer size stays when the real frame is known: the client area
    // takes what the frame leaves.
    const int w = 357 - kind.normal.left - kind.normal.right, h = 291 - kind.normal.top - kind.normal.bottom;
    const Rect normal{190, 112, w, h};
    const Rect maximized{190, 112, kind.screenW, kind.screenH};  // corner: the normal one

    struct Step {
      const char* name;
      std::function<void()> act;
      bool visible;
      WindowState state;
      Rect bounds;  // Left, Top, ClientWidth, ClientHeight
    } steps[] = {
        {"shown", [] {}, true, WindowState::Normal, normal},
        {"maximised", [&] { wm.maximize(*f); }, true, WindowState::Maximized, maximized},
        {"restored", [&] { wm.restore(*f); }, true, WindowState::Normal, normal},
        {"maximised, 2nd cycle", [&] { wm.maximize(*f); }, true, WindowState::Maximized, maximized},
        {"restored, 2nd cycle", [&] { wm.restore(*f); }, true, WindowState::Normal, normal},
        {"maximised, 3rd cycle", [&] { wm.maximize(*f); }, true, WindowState::Maximized, maximized},
        {"restored, 3rd cycle", [&] { wm.restore(*f); }, true, WindowState::Normal, normal},
        {"maximised before hiding", [&] { wm.maximize(*f); }, true, WindowState::Maximized, maximized},
        {"hidden by its close box", [&] { app.closeRequest(*f); }, false, WindowState::Maximized, maximized},
        {"shown again: maximised", [&] { f->Visible = true; }, true, WindowState::Maximized, maximized},
        {"restored after showing", [&] { wm.restore(*f); }, true, WindowState::Normal, normal},
        {"maximised before minimising", [&] { wm.maximize(*f); }, true, WindowState::Maximized, maximized},
        {"minimised", [&] { wm.minimize(*f); }, true, WindowState::Minimized, maximized},
        {"back from the taskbar: maximised",
         [&] {
           wm.unminimize(*f, WindowState::Maximized);
           wm.fill(*f);
         },
         true, WindowState::Maximized, maximized},
        {"restored at last", [&] { wm.restore(*f); }, true, WindowState::Normal, normal},
        {"hidden in its normal state", [&] { app.closeRequest(*f); }, false, WindowState::Normal, normal},
        {"shown again: normal", [&] { f->Visible = true; }, true, WindowState::Normal, normal},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.name);
      s.act();
      EXPECT_EQ(f->Visible.get(), s.visible);
      EXPECT_EQ(f->State, s.state);
      EXPECT_EQ((Rect{f->Left, f->Top, f->ClientWidth, f->ClientHeight}), s.bounds);
      EXPECT_EQ(f->normalBounds(), normal);
      EXPECT_EQ(f->buffer().width(), s.bounds.w);
      EXPECT_EQ(f->buffer().height(), s.bounds.h);
    }
    // Every time the window was put on the screen, with its normal bounds:
    // the first time as the frame the host expected leaves them.
    EXPECT_EQ(wm.mappedWith, (std::vector<Rect>{{190, 112, 357 - 8, 291 - 27}, normal, normal}));
  }
}

}  // namespace

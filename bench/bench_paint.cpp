// Painting and hit-testing of the game board, each beside its floor:
//   - a full repaint of the board against a plain copy of its pixels;
//   - one tick of the lane movers (what it repaints, and how many pixels);
//   - finding the element under a point against a bare scan of the
//     elements' boxes;
//   - a click on a runner, from the press to the changed pixels copied into
//     an SDL window surface, against a copy of the whole window.
// The game runs headless on the virtual clock, as in the tests.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/program.h"
#include "hosts/common/pixels.h"
#include "ui/headless.h"

namespace {

// A headless window system whose present() copies the painted parts into a
// window surface the way the SDL host does, with SDL's pixel conversion into
// a surface of the X server's format (32-bit RGB888 at depth 24).
class SurfaceHost : public ui::HeadlessHost {
 public:
  void present(ui::Form& form, const std::vector<ui::Rect>& rects) override {
    ui::HeadlessHost::present(form, rects);
    if (&form == Form2) {
      ++boardPresents;
      for (const ui::Rect& r : rects) boardPixels += r.area();
      boardRects += static_cast<long long>(rects.size());
    }
    const ui::PixelBuffer& buf = form.buffer();
    const int pitch = buf.width() * 4;
    surface.resize(static_cast<std::size_t>(buf.width()) * buf.height());
    for (const ui::Rect& want : rects) {
      const ui::Rect r = want.intersect(buf.rect());
      if (r.empty()) continue;
      SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, buf.row(r.y) + r.x, static_cast<int>(buf.strideBytes()),
                        SDL_PIXELFORMAT_RGB888, surface.data() + static_cast<std::size_t>(r.y) * buf.width() + r.x,
                        pitch);
      copied += r.area();
    }
  }
  std::vector<std::uint32_t> surface;
  long long copied = 0;
  // What the board handed over: hand-overs, pixels and rectangles.
  long long boardPresents = 0, boardPixels = 0, boardRects = 0;
};

// The program as it starts, at time 0, with the board shown as "DO TOHO!"
// shows it.
struct Game {
  SurfaceHost host;
  ui::Application app{host};
  Game() {
    if (!StartProgram(app, 0)) std::abort();
    app.start();
    Form2->Visible = true;
    app.flush();
    host.presented.clear();
    host.presents = 0;
    host.copied = 0;
    host.boardPresents = host.boardPixels = host.boardRects = 0;
  }
  std::int64_t now = 0;
  void restart() {
    Form2->Button1->OnClick(Form2->Button1);
    app.flush();
  }
};

constexpr int kBoardW = 480, kBoardH = 364;

// The floor: copying the board's pixels once.
void BM_BoardCopyFloor(benchmark::State& state) {
  std::vector<std::uint32_t> src(kBoardW * kBoardH, 0x00c0dcc0), dst(kBoardW * kBoardH);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size() * 4);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBoardW * kBoardH * 4);
}
BENCHMARK(BM_BoardCopyFloor);

// A full repaint of the board: everything marked and painted again.
void BM_BoardFullRepaint(benchmark::State& state) {
  Game g;
  for (auto _ : state) {
    Form2->invalidateAll();
    const std::vector<ui::Rect> rects = Form2->paintDirty();
    benchmark::DoNotOptimize(rects.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBoardW * kBoardH * 4);
}
BENCHMARK(BM_BoardFullRepaint);

// The same through paintRect of the whole client area.
void BM_BoardPaintRect(benchmark::State& state) {
  Game g;
  for (auto _ : state) {
    Form2->paintRect(Form2->buffer().rect());
    benchmark::DoNotOptimize(Form2->buffer().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBoardW * kBoardH * 4);
}
BENCHMARK(BM_BoardPaintRect);

// The welcome window's full repaint, for comparison.
void BM_WelcomeFullRepaint(benchmark::State& state) {
  Game g;
  for (auto _ : state) {
    Form1->invalidateAll();
    const std::vector<ui::Rect> rects = Form1->paintDirty();
    benchmark::DoNotOptimize(rects.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WelcomeFullRepaint);

// One tick of the lane movers with the board shown: the ticks due, then one
// repaint and hand-over per window. "Znovu" every 100 ticks keeps the lanes
// running. Counters, for the board: pixels painted and handed over per tick
// (the sum of the presented rectangles' areas) on average and at most,
// rectangles per tick, and hand-overs per tick on average and at most.
void BM_MoverTick(benchmark::State& state) {
  Game g;
  long long ticks = 0, pixels = 0, rects = 0, presents = 0, maxPixels = 0, maxPresents = 0;
  for (auto _ : state) {
    g.now += 100'000;
    g.app.advanceTo(g.now);
    g.app.flush();
    g.host.presented.clear();
    ++ticks;
    pixels += g.host.boardPixels;
    rects += g.host.boardRects;
    presents += g.host.boardPresents;
    maxPixels = std::max(maxPixels, g.host.boardPixels);
    maxPresents = std::max(maxPresents, g.host.boardPresents);
    g.host.boardPixels = g.host.boardRects = g.host.boardPresents = 0;
    if (ticks % 100 == 0) {
      state.PauseTiming();
      g.restart();
      g.host.boardPixels = g.host.boardRects = g.host.boardPresents = 0;
      state.ResumeTiming();
    }
  }
  const double n = static_cast<double>(ticks);
  state.counters["px_per_tick"] = static_cast<double>(pixels) / n;
  state.counters["max_px_per_tick"] = static_cast<double>(maxPixels);
  state.counters["rects_per_tick"] = static_cast<double>(rects) / n;
  state.counters["presents_per_tick"] = static_cast<double>(presents) / n;
  state.counters["max_presents_per_tick"] = static_cast<double>(maxPresents);
  state.counters["board_px"] = kBoardW * kBoardH;
}
BENCHMARK(BM_MoverTick);

// A full repaint of the board presented at a whole-number scale: painted at
// the layer's size, then converted and enlarged, block for block, into an
// image of the screen's format (24-bit) as the desktop host does before it
// hands the image to the X server. Scale 1 is the baseline of the others.
void BM_BoardPresentScaled(benchmark::State& state) {
  Game g;
  const int scale = static_cast<int>(state.range(0));
  const host::PixelConverter convert{host::PixelFormat{}};
  const int w = kBoardW * scale, h = kBoardH * scale;
  std::vector<std::uint32_t> image(static_cast<std::size_t>(w) * h);
  for (auto _ : state) {
    Form2->invalidateAll();
    const std::vector<ui::Rect> rects = Form2->paintDirty();
    for (const ui::Rect& r : rects)
      host::enlarge(Form2->buffer(), r, scale, convert, Form2->Color, reinterpret_cast<std::uint8_t*>(image.data()),
                    w * 4, w, h);
    benchmark::DoNotOptimize(image.data());
    benchmark::ClobberMemory();
  }
  state.counters["device_px"] = static_cast<double>(w) * h;
}
BENCHMARK(BM_BoardPresentScaled)->Arg(1)->Arg(2)->Arg(3);

// The element under a point: lane 2's runner (near the top of the stacking
// order) and a bare patch of the backdrop (every element looked at).
void BM_HitTestRunner(benchmark::State& state) {
  Game g;
  const int x = Form2->Image3->Left + Form2->Image3->Width / 2, y = Form2->Image3->Top + Form2->Image3->Height / 2;
  for (auto _ : state) benchmark::DoNotOptimize(Form2->controlAt(x, y));
}
BENCHMARK(BM_HitTestRunner);

void BM_HitTestBackdrop(benchmark::State& state) {
  Game g;
  for (auto _ : state) benchmark::DoNotOptimize(Form2->controlAt(200, 130));
}
BENCHMARK(BM_HitTestBackdrop);

// The floor of hit-testing: a scan of the board's element boxes from the top
// of the stacking order down, with nothing else.
void BM_HitTestFloor(benchmark::State& state) {
  Game g;
  std::vector<ui::Rect> boxes;
  for (const ui::Control* c : Form2->stackingOrder()) boxes.push_back(c->clipRect());
  for (auto _ : state) {
    int hit = -1;
    for (int i = static_cast<int>(boxes.size()) - 1; i >= 0; --i)
      if (boxes[static_cast<std::size_t>(i)].contains(200, 130)) {
        hit = i;
        break;
      }
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_HitTestFloor);

// A click on lane 2's runner inside its catch zone: press, release (the
// runner hides and its catch marker shows in its place), then the repaint
// and the copy into the window surface. Between clicks, untimed, the runner
// is put back and the clock moves on a second (so that no two presses pair
// into a double click). Counter: pixels handed over per click.
void BM_ClickRunner(benchmark::State& state) {
  Game g;
  ui::Image* runner = Form2->Image3;
  auto reset = [&] {
    Catches = 0;
    LostChances = 0;
    runner->Left = 300;
    runner->Visible = true;
    Form2->Image14->Visible = false;
    g.app.flush();
    g.now += 1'000'000;
    g.app.setNow(g.now);
    g.host.copied = 0;
    g.host.presented.clear();
  };
  reset();
  const int x = 300 + runner->Width / 2, y = runner->Top + runner->Height / 2;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    g.app.mouseDown(*Form2, x, y);
    g.app.mouseUp(*Form2, x, y);
    g.app.flush();
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    if (runner->Visible) state.SkipWithError("the click did not catch the runner");
    state.counters["px_per_click"] = static_cast<double>(g.host.copied);
    reset();
  }
}
BENCHMARK(BM_ClickRunner)->UseManualTime();

// The floor of a click's hand-over: copying the whole board into the surface.
void BM_ClickCopyFloor(benchmark::State& state) {
  std::vector<std::uint32_t> src(kBoardW * kBoardH, 0x00c0dcc0), dst(kBoardW * kBoardH);
  for (auto _ : state) {
    SDL_ConvertPixels(kBoardW, kBoardH, SDL_PIXELFORMAT_RGB888, src.data(), kBoardW * 4, SDL_PIXELFORMAT_RGB888,
                      dst.data(), kBoardW * 4);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClickCopyFloor);

}  // namespace

BENCHMARK_MAIN();

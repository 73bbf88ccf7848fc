// Timer accuracy of the real event loop: the game as it runs (SDL host, the
// four windows created, the welcome window and the board shown) with one more
// 100 ms timer on the board, created in the same moment as the board's lane
// movers so that it ticks in the same passes of the loop, after them. Each of
// its ticks records how late it came against the ideal schedule (its first
// due time plus whole intervals). It presses "Znovu" every 10 s so that the
// lanes keep running, and ends the program after the given time.
//
// Usage: psohonba-tick-timing [SECONDS] [--csv FILE]   (default 600 s)
// Prints the number of ticks (and of ticks skipped), the median, p99 and
// maximum lateness, the drift (a least-squares line through the medians of
// 10 s stretches against time, and the first minute's median against the
// last one's), and the CPU time the process used while it ran.
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/program.h"
#include "hosts/x11/x11_host.h"

namespace {

constexpr std::int64_t kInterval = 100'000;  // microseconds
constexpr std::int64_t kWarmUp = 2'000'000;  // the windows come up meanwhile
constexpr int kRestartEvery = 100;           // ticks, 10 s

struct Sample {
  std::int64_t at;        // microseconds since the first due time
  std::int64_t lateness;  // microseconds
};

double ms(double us) { return us / 1000.0; }

std::int64_t percentile(std::vector<std::int64_t> v, double p) {
  if (v.empty()) return 0;
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
  return v[i];
}

std::int64_t cpuUs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (std::int64_t{u.ru_utime.tv_sec} + u.ru_stime.tv_sec) * 1'000'000 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 600;
  const char* csv = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--csv") == 0 && i + 1 < argc) {
      csv = argv[++i];
    } else {
      char* end = nullptr;
      seconds = std::strtod(argv[i], &end);
      if (end == argv[i] || *end || seconds <= 0) {
        std::fprintf(stderr, "usage: %s [SECONDS] [--csv FILE]\n", argv[0]);
        return 2;
      }
    }
  }

  try {
    host::x11::X11Host host;
    ui::Application app(host);
    if (!StartProgram(app, host::x11::X11Host::clockNow())) return 1;
    auto* probe = new ui::Timer(Form2, true, static_cast<int>(kInterval / 1000));
    const std::int64_t first = probe->schedule().due;
    const std::int64_t end = first + static_cast<std::int64_t>(seconds * 1e6);
    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(seconds * 10) + 16);
    std::int64_t index = 0, skipped = 0, ticks = 0, cpuStart = 0, cpuAt = 0;
    probe->OnTimer = [&](ui::Object*) {
      const std::int64_t now = host::x11::X11Host::clockNow();
      // This tick stands for the next due time of the ideal schedule; a tick
      // that came more than an interval late makes the timer skip the ones
      // it missed.
      const std::int64_t ideal = first + index * kInterval;
      const std::int64_t next = (probe->schedule().due - first) / kInterval;
      skipped += next - index - 1;
      index = next;
      ++ticks;
      if (now - first >= kWarmUp) {
        if (samples.empty()) {
          cpuStart = cpuUs();
          cpuAt = now;
        }
        samples.push_back({now - first, now - ideal});
      }
      if (ticks % kRestartEvery == 0) Form2->Button1->OnClick(Form2->Button1);
      if (now >= end) app.Terminate();
    };

    app.start();
    Form2->Visible = true;
    app.flush();
    host.runLoop(app);
    const std::int64_t cpuEnd = cpuUs(), wallEnd = host::x11::X11Host::clockNow();

    if (samples.size() < 2) {
      std::fprintf(stderr, "tick_timing: too short a run\n");
      return 1;
    }
    std::vector<std::int64_t> late;
    late.reserve(samples.size());
    for (const Sample& s : samples) late.push_back(s.lateness);
    // Drift: a least-squares line through the medians of 10 s stretches
    // (medians, so that a few late outliers do not tilt it), and the first
    // minute's median against the last one's.
    std::vector<double> bt, bl;
    for (std::size_t i = 0; i < samples.size();) {
      std::size_t j = i;
      std::vector<std::int64_t> bucket;
      while (j < samples.size() && samples[j].at - samples[i].at < 10'000'000) bucket.push_back(samples[j++].lateness);
      bt.push_back(static_cast<double>(samples[i].at + samples[j - 1].at) / 2e6);
      bl.push_back(static_cast<double>(percentile(bucket, 0.5)));
      i = j;
    }
    double st = 0, sl = 0, stt = 0, stl = 0;
    const double n = static_cast<double>(bt.size());
    for (std::size_t i = 0; i < bt.size(); ++i) {
      st += bt[i];
      sl += bl[i];
      stt += bt[i] * bt[i];
      stl += bt[i] * bl[i];
    }
    const double slope = bt.size() > 1 ? (n * stl - st * sl) / (n * stt - st * st) : 0;  // microseconds per second
    const double span = static_cast<double>(samples.back().at - samples.front().at) / 1e6;
    const std::size_t minute = std::min<std::size_t>(samples.size() / 2, 600);
    const std::vector<std::int64_t> head(late.begin(), late.begin() + static_cast<std::ptrdiff_t>(minute));
    const std::vector<std::int64_t> tail(late.end() - static_cast<std::ptrdiff_t>(minute), late.end());

    std::printf("tick timing: %.0f s of the real loop, 100 ms timer, board shown, \"Znovu\" every 10 s\n", span);
    std::printf("  ticks        %lld measured (%lld in all, %lld skipped)\n", static_cast<long long>(samples.size()),
                static_cast<long long>(ticks), static_cast<long long>(skipped));
    std::printf("  lateness     median %.3f ms  p99 %.3f ms  max %.3f ms\n", ms(percentile(late, 0.5)),
                ms(percentile(late, 0.99)), ms(*std::max_element(late.begin(), late.end())));
    std::printf(
        "  drift        %+.4f ms over the run (line through 10 s medians); median of the first %zu ticks %.3f ms, of "
        "the "
        "last %zu %.3f ms\n",
        ms(slope * span), minute, ms(percentile(head, 0.5)), minute, ms(percentile(tail, 0.5)));
    std::printf("  cpu          %.3f %% of one core (%.1f ms over %.1f s)\n",
                100.0 * static_cast<double>(cpuEnd - cpuStart) / static_cast<double>(wallEnd - cpuAt),
                ms(static_cast<double>(cpuEnd - cpuStart)), static_cast<double>(wallEnd - cpuAt) / 1e6);
    if (csv) {
      if (FILE* f = std::fopen(csv, "w")) {
        std::fprintf(f, "seconds,lateness_us\n");
        for (const Sample& s : samples) std::fprintf(f, "%.6f,%lld\n", s.at / 1e6, static_cast<long long>(s.lateness));
        std::fclose(f);
      }
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tick_timing: %s\n", e.what());
    return 1;
  }
}

// Runs the fuzz target over saved inputs without the fuzzing engine, so
// that a found fault can be replayed in any build (a sanitizer build of the
// compiler of choice, or under a debugger): psohonba-fuzz-run FILE|DIR...
// Set PSOHONBA_FUZZ_TRACE=1 to print every event of each input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/driver.h"

namespace {

std::vector<std::uint8_t> readFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

constexpr int kReached = 7;
int counts[kReached] = {};
// Inputs in which the model used each rule it counts.
long long ruleInputs[model::kRules] = {};

void runOne(const std::filesystem::path& p, bool trace) {
  const std::vector<std::uint8_t> bytes = readFile(p);
  fuzz::Session session;
  fuzz::Input in(bytes.data(), bytes.size());
  while (!in.done() && session.step(in)) {
  }
  const fuzz::Session::Reached& r = session.reached();
  const bool got[kReached] = {r.board, r.caught, r.restarted, r.keyPushed, r.resized, r.instructions, r.ended};
  for (int i = 0; i < kReached; ++i) counts[i] += got[i];
  for (int i = 0; i < model::kRules; ++i) ruleInputs[i] += session.model().hits()[i] > 0;
  if (trace) {
    std::printf("%s:\n", p.string().c_str());
    for (const std::string& line : session.trace()) std::printf("  %s\n", line.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE|DIR...\n", argv[0]);
    return 2;
  }
  const char* env = std::getenv("PSOHONBA_FUZZ_TRACE");
  const bool trace = env && *env && std::string(env) != "0";
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path arg = argv[i];
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(arg)) {
      for (const auto& e : std::filesystem::directory_iterator(arg))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.push_back(arg);
    }
    for (const auto& f : files) {
      runOne(f, trace);
      ++count;
    }
  }
  std::printf("psohonba-fuzz-run: %d inputs, the game followed the model and every rule held\n", count);
  std::printf(
      "inputs that showed the board %d, caught a runner %d, restarted %d, pushed a button from the keyboard %d, "
      "resized the board %d, showed the instructions %d, ended the program %d\n",
      counts[0], counts[1], counts[2], counts[3], counts[4], counts[5], counts[6]);
  std::printf("inputs in which the model used:\n");
  for (int i = 0; i < model::kRules; ++i) std::printf("  %-40s %lld\n", model::ruleName(i), ruleInputs[i]);
  return count > 0 ? 0 : 1;
}

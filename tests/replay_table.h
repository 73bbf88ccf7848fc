// The replay table (tests/replay/*.script beside their .expected lines), as
// both the game's replay tool and the reference model play it: the scripts in
// order, a test name for each, and the comparison that reports the first line
// that differs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace replay_table {

inline std::vector<std::filesystem::path> scripts() {
  std::vector<std::filesystem::path> out;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(PSOHONBA_SOURCE_DIR) / "tests" / "replay"))
    if (e.path().extension() == ".script") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// The script's name, made a valid test name.
inline std::string testName(const ::testing::TestParamInfo<std::filesystem::path>& info) {
  std::string n = info.param.stem().string();
  std::replace_if(
      n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return n;
}

// One failure at the first line where `got` (played by `who`) differs from
// `want`; a missing line reads "<no line>".
inline void expectSameLines(const std::filesystem::path& script, const std::vector<std::string>& want,
                            const std::vector<std::string>& got, const std::string& who) {
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "<no line>", g = i < got.size() ? got[i] : "<no line>";
    if (w != g) {
      ADD_FAILURE() << script.filename() << ": first difference at output line " << i + 1 << "\n  expected: " << w
                    << "\n  " << who << ": " << std::string(8 - std::min<std::size_t>(8, who.size()), ' ') << g;
      return;
    }
  }
}

}  // namespace replay_table

// The replay table: every script in tests/replay/ is played by
// psohonba-replay and its output compared line for line with the script's
// .expected file. A difference names the first line that differs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs the replay tool on a script; returns its standard output and sets
// the exit status.
std::string replay(const fs::path& script, int& status) {
  const std::string cmd = std::string(PSOHONBA_REPLAY) + " < '" + script.string() + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  status = pclose(p);
  return out;
}

std::vector<fs::path> scripts() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(fs::path(PSOHONBA_SOURCE_DIR) / "tests" / "replay"))
    if (e.path().extension() == ".script") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

class ReplayTable : public ::testing::TestWithParam<fs::path> {};

TEST_P(ReplayTable, OutputMatchesExpected) {
  const fs::path script = GetParam();
  fs::path expectedFile = script;
  expectedFile.replace_extension(".expected");
  ASSERT_TRUE(fs::exists(expectedFile)) << expectedFile;
  int status = 0;
  const auto got = lines(replay(script, status));
  const auto want = lines(readFile(expectedFile));
  EXPECT_EQ(status, 0);
  for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    const std::string g = i < got.size() ? got[i] : "<no line>";
    const std::string w = i < want.size() ? want[i] : "<no line>";
    if (g != w) {
      ADD_FAILURE() << script.filename() << ": first difference at output line " << i + 1 << "\n  expected: " << w
                    << "\n  actual:   " << g;
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReplayTable, ::testing::ValuesIn(scripts()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                           std::string n = info.param.stem().string();
                           std::replace_if(
                               n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return n;
                         });

TEST(ReplayTool, ScriptErrorsNameTheirLineAndExitWithTwo) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"0 state\n100 jump Form2 1 1\n", "line 2: unknown event 'jump'"},
      {"100 state\n50 state\n", "line 2: time goes back from 100 to 50"},
      {"x state\n", "line 1: bad time 'x'"},
      {"10 click Form9 1 1\n", "line 1: unknown window 'Form9'"},
      {"10 click Form2 1\n", "line 1: bad coordinates"},
      {"10 click Form2 1 2 3\n", "line 1: unexpected '3'"},
      {"10 key Form1 escape\n", "line 1: bad key 'escape'"},
      {"-5 state\n", "line 1: bad time '-5'"},
  };
  const fs::path tmp = fs::temp_directory_path() / "psohonba-replay-error.script";
  for (const auto& c : cases) {
    std::ofstream(tmp) << c.script;
    int status = 0;
    const std::string out = replay(tmp, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.script;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
  fs::remove(tmp);
}

}  // namespace

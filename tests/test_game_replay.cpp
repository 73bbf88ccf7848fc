// The replay table: every script in tests/replay/ is played by
// psohonba-replay and its output compared line for line with the script's
// .expected file. A difference names the first line that differs.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "replay_table.h"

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

#ifdef _WIN32
// The Windows edition's tests (under Wine): the command goes to cmd.exe,
// which takes the outer quotes off, and the tool's exit code comes back as
// it is. Its output ends lines with CR LF, read here as LF.
int exitCode(int status) { return status; }
std::string replayCommand(const fs::path& script) {
  return "\"\"" + fs::path(PSOHONBA_REPLAY).make_preferred().string() + "\" < \"" +
         fs::path(script).make_preferred().string() + "\" 2>&1\"";
}
#else
int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
std::string replayCommand(const fs::path& script) {
  return std::string(PSOHONBA_REPLAY) + " < '" + script.string() + "' 2>&1";
}
#endif

// Runs the replay tool on a script; returns its standard output and sets
// the exit status.
std::string replay(const fs::path& script, int& status) {
  FILE* p = popen(replayCommand(script).c_str(), "r");
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  status = pclose(p);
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
  replay_table::expectSameLines(script, want, got, "actual");
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReplayTable, ::testing::ValuesIn(replay_table::scripts()), replay_table::testName);

// Runs the replay tool on a script given as text.
std::string replayText(const std::string& script, int& status) {
  const fs::path tmp = fs::temp_directory_path() / ("psohonba-replay-" + std::to_string(getpid()) + ".script");
  std::ofstream(tmp, std::ios::binary) << script;
  const std::string out = replay(tmp, status);
  fs::remove(tmp);
  return out;
}

TEST(ReplayTool, ScriptErrorsNameTheirLineAndExitWithTwo) {
  const std::string huge(10'000'000, 'x');
  struct Case {
    std::string script;
    const char* message;
  } cases[] = {
      {"0 state\n100 jump Form2 1 1\n", "line 2: unknown event 'jump'"},
      {"10 foo\n", "line 1: unknown event 'foo'"},
      {"100 state\n50 state\n", "line 2: time goes back from 100 to 50"},
      {"x state\n", "line 1: bad time 'x'"},
      {"-5 state\n", "line 1: bad time '-5'"},
      {"10 click Form9 1 1\n", "line 1: unknown window 'Form9'"},
      {"10 click Form2 1\n", "line 1: bad coordinates"},
      {"10 click Form2 1 2 3\n", "line 1: unexpected '3'"},
      {"10 key Form1 escape\n", "line 1: bad key 'escape'"},
      // Times: up to ten days; past that, also where milliseconds no longer
      // fit in microseconds, or not even in a number.
      {"0 state\n864000001 state\n", "line 2: time 864000001 is past the latest, 864000000 (ten days)"},
      {"9223372036854775 state\n", "line 1: time 9223372036854775 is past the latest"},
      {"9223372036854776 state\n", "line 1: time 9223372036854776 is past the latest"},
      {"99999999999999999999 state\n", "line 1: bad time '99999999999999999999'"},
      // A long word is quoted by its first characters only.
      {"10 " + huge + "\n",
       "line 1: unknown event 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (10000000 characters)"},
      {huge + " state\n", "line 1: bad time 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (10000000 characters)"},
      {"10 click " + huge + " 1 1\n", "line 1: unknown window 'xxxxxxxxxx"},
      // Nothing after the welcome window's "Konec", by mouse or by key;
      // blank lines and comments may follow.
      {"0 click Form1 10 150\n10 state\n", "line 2: the program ended at line 1; nothing may follow"},
      {"0 key Form1 tab\n0 key Form1 enter\n\n# the end\n5 key Form1 tab\n",
       "line 5: the program ended at line 2; nothing may follow"},
  };
  for (const auto& c : cases) {
    const std::string shown = c.script.substr(0, 60);
    int status = 0;
    const std::string out = replayText(c.script, status);
    EXPECT_EQ(exitCode(status), 2) << shown;
    EXPECT_NE(out.find(c.message), std::string::npos) << shown << "\n" << out.substr(0, 300);
    const std::size_t at = out.find("psohonba-replay: ");
    EXPECT_LT(out.find('\n', at) - at, 200u) << shown << ": the message is not one short line";
  }
}

TEST(ReplayTool, TakesTimesUpToTenDaysAndCommentsAfterTheEnd) {
  int status = 0;
  std::string out = replayText("0 click Form1 264 148\n864000000 state\n", status);
  EXPECT_EQ(exitCode(status), 0) << out;
  EXPECT_EQ(out.rfind("t=864000000 catches=0 lost=11 ", 0), 0u) << out;
  out = replayText("0 state\n5 click Form1 10 150\n# the end\n\n", status);
  EXPECT_EQ(exitCode(status), 0) << out;
}

}  // namespace

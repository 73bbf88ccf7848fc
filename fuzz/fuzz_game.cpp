// The fuzz target: each input is one run of the program, from start-up to
// the end of the input or to the welcome window's close, with every rule
// checked after every event (see driver.h for the input's format).
#include <cstddef>
#include <cstdint>

#include "fuzz/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Session session;
  fuzz::Input in(data, size);
  while (!in.done() && session.step(in)) {
  }
  return 0;
}

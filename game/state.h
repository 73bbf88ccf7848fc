// The board's state as one line of text: the counters, the lefts of the
// runners and catch markers, the shown elements in stacking order, the
// running timers and the two labels' captions. The replay tool prints it and
// the tests compare it.
#pragma once

#include <string>

// `t` is the time printed at the head of the line, in milliseconds.
std::string BoardState(long long t);

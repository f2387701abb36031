#pragma once
// The window timers of a backend: periodic, known by window and identifier.
// Setting an existing one restarts it with the new period. Each backend asks
// for the timer due next on its own clock (real or virtual) and fires it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Keys.h"

class WindowTimers {
 public:
  struct Timer {
    WindowId window;
    int id;
    unsigned period;
    uint64_t due;
    uint64_t order;  // timers due at the same time fire in the order they were set
  };

  // A period of 0 counts as 1 millisecond. False for no window.
  bool Set(WindowId window, int id, unsigned milliseconds, uint64_t now);
  bool Kill(WindowId window, int id);
  // The timer due next, or null when there is none.
  Timer* Next();
  // The timer's message; the timer is due again one period after `now`
  // (like a window timer: one message however late it is).
  static WindowMessage Fire(Timer& timer, uint64_t now);

 private:
  std::vector<Timer> timers_;
  uint64_t order_ = 0;
};

#pragma once
// The window timers of a backend: periodic, known by window and identifier.
// Setting an existing one restarts it with the new period. Each backend asks
// for the timer due next on its own clock (real or virtual) and fires it.
#include <cstddef>
#include <cstdint>
#include <deque>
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

// What a window backend has ready before it waits: a posted message, then a
// pending paint (of a window that exists), then the timer that is due by
// `now`. `next` is the timer due next, for the length of the wait.
bool TakeReadyMessage(std::deque<WindowMessage>& queue, bool& paintPending, bool hasWindow,
                      WindowTimers& timers, uint64_t now, WindowMessage& out,
                      WindowTimers::Timer*& next);

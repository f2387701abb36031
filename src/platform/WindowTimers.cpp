/*
 * Keeps a flat list of periodic timers keyed by window and identifier, and decides what a window
 * backend hands out before it waits. Set restarts a matching timer rather than adding a second
 * one. Next scans for the earliest due time, with the set order breaking ties, and Fire
 * reschedules a timer from the current time. TakeReadyMessage serves posted messages first, then a
 * pending paint, then a due timer, and reports the next timer only when it gets that far.
 */
#include "platform/WindowTimers.h"

bool WindowTimers::Set(WindowId window, int id, unsigned milliseconds, uint64_t now) {
  if (window == NoWindow) return false;
  const unsigned period = milliseconds == 0 ? 1 : milliseconds;
  for (Timer& t : timers_) {
    if (t.window == window && t.id == id) {
      t.period = period;
      t.due = now + period;
      // A fresh order number puts a restarted timer behind others due at the same moment, as if it
      // had just been added.
      t.order = order_++;
      return true;
    }
  }
  timers_.push_back(Timer{window, id, period, now + period, order_++});
  return true;
}

bool WindowTimers::Kill(WindowId window, int id) {
  for (size_t i = 0; i < timers_.size(); ++i) {
    if (timers_[i].window == window && timers_[i].id == id) {
      // Erasing rather than swapping keeps the remaining timers in their vector order.
      timers_.erase(timers_.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

WindowTimers::Timer* WindowTimers::Next() {
  Timer* best = nullptr;
  for (Timer& t : timers_) {
    // Example: timers due at 500 (order 4) and 500 (order 2) and 700: the one with order 2 wins.
    if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
  }
  return best;
}

WindowMessage WindowTimers::Fire(Timer& timer, uint64_t now) {
  timer.due = now + timer.period;
  WindowMessage out;
  out.window = timer.window;
  out.message = msg::Timer;
  out.wParam = static_cast<uint64_t>(timer.id);
  return out;
}

bool TakeReadyMessage(std::deque<WindowMessage>& queue, bool& paintPending, bool hasWindow,
                      WindowTimers& timers, uint64_t now, WindowMessage& out,
                      WindowTimers::Timer*& next) {
  // Stays null when a queued message or the paint is returned, so the caller gets no timer to size
  // its wait from then.
  next = nullptr;
  if (!queue.empty()) {
    out = queue.front();
    queue.pop_front();
    return true;
  }
  if (paintPending && hasWindow) {
    paintPending = false;
    out = WindowMessage{};
    out.window = MainWindowId;
    out.message = msg::Paint;
    return true;
  }
  next = timers.Next();
  if (next && next->due <= now) {
    out = WindowTimers::Fire(*next, now);  // one message however late it is
    return true;
  }
  return false;
}

/*
 * Holds the texts waiting to be spoken, in arrival order, within a fixed capacity. Push makes room
 * first and appends last, and Pop hands texts out from the front. Dropped counts every text that
 * Push removed to make room.
 */
#include "platform/SpeechQueue.h"

#include <algorithm>

// A new prompt first removes the one older prompt still waiting, if any, and counts it as dropped.
// There can be at most one, because each prompt push removes the one before it.
void SpeechQueue::Push(const std::string& text, bool prompt) {
  if (prompt) {
    auto old = std::find_if(items_.begin(), items_.end(), [](const Item& i) { return i.prompt; });
    if (old != items_.end()) {
      items_.erase(old);
      ++dropped_;
    }
  }
  // Example with capacity 2 holding [prompt A, line B]: pushing line C erases B, the first
  // non-prompt, and leaves [A, C]. The front item goes only when every waiting item is a prompt.
  if (items_.size() >= capacity_) {
    // The oldest line goes; a waiting prompt stays while lines remain.
    auto stale = std::find_if(items_.begin(), items_.end(), [](const Item& i) { return !i.prompt; });
    items_.erase(stale != items_.end() ? stale : items_.begin());
    ++dropped_;
  }
  items_.push_back({text, prompt});
}

// The text is moved out of the deque, not copied, and only then is the item popped.
bool SpeechQueue::Pop(std::string& text) {
  if (items_.empty()) return false;
  text = std::move(items_.front().text);
  items_.pop_front();
  return true;
}

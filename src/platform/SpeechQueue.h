#pragma once
// The texts waiting for a speech service, bounded: when it is full the
// oldest line is dropped (it is stale by then), never the latest prompt; a new
// prompt replaces an older one still waiting, which no longer asks anything.
#include <cstddef>
#include <deque>
#include <string>

class SpeechQueue {
 public:
  explicit SpeechQueue(size_t capacity) : capacity_(capacity < 2 ? 2 : capacity) {}
  void Push(const std::string& text, bool prompt);
  // The oldest text; false when none waits.
  bool Pop(std::string& text);
  void Clear() { items_.clear(); }
  size_t Size() const { return items_.size(); }
  // How many texts were dropped so far.
  size_t Dropped() const { return dropped_; }

 private:
  struct Item {
    std::string text;
    bool prompt = false;
  };
  size_t capacity_;
  std::deque<Item> items_;
  size_t dropped_ = 0;
};

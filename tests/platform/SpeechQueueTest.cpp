/*
 * Tests a bounded speech queue whose Push takes a text and a prompt flag. When it overflows, it
 * keeps the waiting prompt and the newest lines, and a later prompt replaces one that is still
 * queued.
 */
#include "platform/SpeechQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pops until Pop returns false, which leaves the queue empty for the next pushes.
std::vector<std::string> Drain(SpeechQueue& q) {
  std::vector<std::string> texts;
  for (std::string t; q.Pop(t);) texts.push_back(t);
  return texts;
}

TEST(SpeechQueue, AFloodKeepsTheNewestLinesAndTheLatestPrompt) {
  SpeechQueue q(4);
  q.Push("command", true);
  for (int i = 1; i <= 10; ++i) q.Push("line " + std::to_string(i), false);
  EXPECT_EQ(Drain(q), (std::vector<std::string>{"command", "line 8", "line 9", "line 10"}));
  // The prompt holds one of the four slots, so of the ten lines three fit and seven are dropped.
  EXPECT_EQ(q.Dropped(), 7u);
}

TEST(SpeechQueue, ANewPromptReplacesTheOneStillWaiting) {
  SpeechQueue q(8);
  q.Push("Direction?", true);
  q.Push("BLOCKED", false);
  q.Push("command", true);
  EXPECT_EQ(Drain(q), (std::vector<std::string>{"BLOCKED", "command"}));
  // A queue of prompts alone never grows beyond one.
  for (int i = 0; i < 5; ++i) q.Push("prompt " + std::to_string(i), true);
  EXPECT_EQ(Drain(q), (std::vector<std::string>{"prompt 4"}));
}

}  // namespace

#pragma once
// The speech output: a service that reads texts aloud. The game decides what
// to say (text/Speech.h); a service only says it. A service never blocks its
// caller: Say queues the text and returns.
#include <string>
#include <vector>

class ISpeech {
 public:
  virtual ~ISpeech() = default;
  // Queues a text; a prompt is what the player is asked now, kept over any
  // line when the queue is full.
  virtual void Say(const std::string& text, bool prompt) = 0;
  // Stops the text being read and drops the queued ones (a key was pressed).
  virtual void Cancel() = 0;
  // Empty while the service works; else why it stopped (it may die while the
  // game runs; the game then goes on without it).
  virtual std::string Failure() const = 0;
};

// A service that says nothing.
class NullSpeech : public ISpeech {
 public:
  void Say(const std::string&, bool) override {}
  void Cancel() override {}
  std::string Failure() const override { return {}; }
};

// A service that keeps what it is told, for runs without a sound device
// (headless) and for tests: `said` holds every text in order, a cancel as
// the entry "<cancel>".
class RecordingSpeech : public ISpeech {
 public:
  void Say(const std::string& text, bool) override { said.push_back(text); }
  void Cancel() override { said.push_back("<cancel>"); }
  std::string Failure() const override { return failure; }
  std::vector<std::string> said;
  std::string failure;
};

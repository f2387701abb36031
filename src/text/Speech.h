#pragma once
// What the player hears when speech is on: every line the player would read
// on the console, the prompt that waits for a key, the choice a menu or
// cursor moved to, and the few texts meant for the ear alone (why a move was
// blocked, the name of a map entered). A speech service (platform/Speech.h)
// says them; with the line log on, each text spoken is also logged as
// "speech| TEXT".
//
// Lines are gathered while the game works and said when it next waits for a
// key: identical lines of one turn are said once with their count, then the
// prompt. A key stops what is being said; Control+Space says the last line
// again. Without a service every call does nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Speech.h"

class TextDisplay;

// The gathering and saying, on a service of its own (tests build one).
class SpeechVoice {
 public:
  explicit SpeechVoice(ISpeech& service) : service_(service) {}
  // A line the player reads, or a text for the ear alone.
  void Line(const std::string& text);
  // Said with the next prompt: the keys that answer it ("Y or N").
  void AnswerKeys(const std::string& keys) { answerKeys_ = keys; }
  // Before a key wait: the gathered lines, then the prompt (empty: none).
  void BeforeWait(const std::string& prompt);
  // The choice a form or cursor stands on now: said after the turn's lines,
  // before the prompt (the key that moved it already stopped the old one).
  void Choice(const std::string& text) { choice_ = text; }
  // A key went down: true when speech took it (Control+Space repeats the
  // last line); any other key stops what is being said.
  bool Key(int key, bool control);

 private:
  void Say(const std::string& text, bool prompt);
  ISpeech& service_;
  std::vector<std::pair<std::string, int>> turn_;  // lines and their counts
  std::string answerKeys_;
  std::string choice_;
  std::string lastLine_;
  bool saying_ = false;  // something was said since the last key
};

// The text a prompt is said as: "CMD:" as "command", anything else as it
// stands; `answerKeys` follow it.
std::string SpokenPrompt(const std::string& prompt, const std::string& answerKeys);
// The console line that says speech is unavailable and why.
std::string SpeechUnavailableLine(const std::string& why);

// ---- the game's voice

// Starts speech on a service (null: speech off).
void SetSpeech(std::unique_ptr<ISpeech> service);
bool SpeechOn();
// A text for the ear alone; the console does not show it.
void SpeakNote(const std::string& text);
void SpeakChoice(const std::string& text);
void SpeakAnswerKeys(const char* keys);
// The console displays report each line they leave, and the open line
// (what the player is asked) before every key wait.
void SpeechLineLeft(const TextDisplay& display, size_t line, const std::string& text);
void SpeakBeforeKeyWait();
// From the key input: true when speech took the key.
bool SpeechKey(int key, bool control);

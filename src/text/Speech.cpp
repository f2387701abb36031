/*
 * Gathers what the player would read and says it at the next key wait: SpeechVoice counts
 * identical lines of a turn, then says them, the current choice and the spoken prompt, and lets
 * Control+Space repeat the last line. The global service and voice live as a pair, the voice
 * holding a reference to the service. OpenPrompt ties the console's open line to what
 * SpeakBeforeKeyWait already said of it, so SpeechLineLeft later says only what was added. Working
 * turns speech off the first time the service reports a failure.
 */
#include "text/Speech.h"

#include <cctype>
#include <cstdio>

#include "text/Output.h"
#include "text/TextDisplay.h"

namespace {

// Lines of only spaces or punctuation count as having no words and are never said.
bool HasWords(const std::string& text) {
  for (unsigned char c : text)
    if (std::isalnum(c)) return true;
  return false;
}

// Only spaces are cut: "  ab  " becomes "ab", and an all-space text becomes empty.
std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string SpokenPrompt(const std::string& prompt, const std::string& answerKeys) {
  std::string text = Trimmed(prompt);
  // Example: "CMD: look" is said as "command look", and a bare "CMD:" as "command".
  if (text.compare(0, 4, "CMD:") == 0) text = Trimmed("command " + Trimmed(text.substr(4)));
  else if (!text.empty() && !HasWords(text)) text = "enter text";  // a bare ">" of line input
  // Example: prompt ">" with keys "Y or N" gives "enter text Y or N"; an empty prompt gives just
  // "Y or N".
  if (!answerKeys.empty()) text += text.empty() ? answerKeys : " " + answerKeys;
  return text;
}

std::string SpeechUnavailableLine(const std::string& why) {
  return "korva: speech is unavailable (" + why + "); the game goes on without it";
}

void SpeechVoice::Say(const std::string& text, bool prompt) {
  service_.Say(text, prompt);
  saying_ = true;
  // A prompt becomes the line to repeat only while no other line has been said, so Control+Space
  // repeats the last real line.
  if (!prompt || lastLine_.empty()) lastLine_ = text;
  LogEvent("speech", "%s", text.c_str());
}

void SpeechVoice::Line(const std::string& text) {
  std::string line = Trimmed(text);
  if (!HasWords(line)) return;
  // A linear search keeps the lines in the order they first appeared.
  for (auto& [said, count] : turn_) {
    if (said == line) {
      ++count;
      return;
    }
  }
  turn_.emplace_back(std::move(line), 1);
}

void SpeechVoice::BeforeWait(const std::string& prompt) {
  for (const auto& [text, count] : turn_)
    Say(count > 1 ? text + " (" + std::to_string(count) + " times)" : text, false);
  turn_.clear();
  if (HasWords(choice_)) Say(Trimmed(choice_), false);
  choice_.clear();
  const std::string spoken = SpokenPrompt(prompt, answerKeys_);
  answerKeys_.clear();
  if (HasWords(spoken)) Say(spoken, true);
}

bool SpeechVoice::Key(int key, bool control) {
  if (control && key == ' ') {
    // The key is consumed and not passed on; saying_ stays set because Say sets it again.
    if (saying_) service_.Cancel();
    if (!lastLine_.empty()) Say(lastLine_, false);
    return true;
  }
  if (saying_) service_.Cancel();
  saying_ = false;
  return false;
}

// ---- the game's voice

namespace {

std::unique_ptr<ISpeech> service;
std::unique_ptr<SpeechVoice> voice;

// The open line of a console display as far as it was said as a prompt:
// what it adds later (the answer typed, the rest of a question) is said
// on its own.
struct OpenPrompt {
  const TextDisplay* display = nullptr;
  size_t line = 0;
  std::string said;
};
OpenPrompt openPrompt;

bool Speaks(const TextDisplay& display) { return display.Name() == "main" || display.Name() == "full"; }

// The part of ring line `line` of `display` not yet said as its prompt.
std::string Unsaid(const TextDisplay& display, size_t line, const std::string& text) {
  if (openPrompt.display != &display || openPrompt.line != line ||
      text.compare(0, openPrompt.said.size(), openPrompt.said) != 0)
    return text;
  return text.substr(openPrompt.said.size());
}

// A service that failed is reported once and speech stops.
bool Working() {
  if (!voice) return false;
  const std::string why = service->Failure();
  if (why.empty()) return true;
  std::fprintf(stderr, "%s\n", SpeechUnavailableLine(why).c_str());
  SetSpeech(nullptr);
  return false;
}

}  // namespace

void SetSpeech(std::unique_ptr<ISpeech> newService) {
  // The voice is destroyed before the service it refers to is replaced.
  voice.reset();
  service = std::move(newService);
  if (service) voice = std::make_unique<SpeechVoice>(*service);
  openPrompt = {};
}

bool SpeechOn() { return voice != nullptr; }

void SpeakNote(const std::string& text) {
  if (voice) voice->Line(text);
}

void SpeakChoice(const std::string& text) {
  if (voice) voice->Choice(text);
}

void SpeakAnswerKeys(const char* keys) {
  if (voice) voice->AnswerKeys(keys);
}

void SpeechLineLeft(const TextDisplay& display, size_t line, const std::string& text) {
  if (!voice || !Speaks(display)) return;
  voice->Line(Unsaid(display, line, text));
  // Leaving the line ends the prompt record, so a later reuse of that ring line is said in full.
  if (openPrompt.display == &display && openPrompt.line == line) openPrompt = {};
}

void SpeakBeforeKeyWait() {
  if (!Working()) return;
  TextDisplay* display = GetOutput();
  std::string prompt;
  if (display && Speaks(*display)) {
    const size_t line = static_cast<size_t>(display->WriteLine());
    const std::string text = display->LineText(line);
    prompt = Unsaid(*display, line, text);
    // The whole open line is recorded as said, so only text added after this wait is said when the
    // line is left.
    openPrompt = {display, line, text};
  }
  voice->BeforeWait(prompt);
}

bool SpeechKey(int key, bool control) { return voice && voice->Key(key, control); }

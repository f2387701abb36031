// Key input: message handling, key waits, ORIGINAL line input, the stepwise
// line input, the key poll and the text pause.
#include "text/GetString.h"

#include <algorithm>
#include <cstring>

#include "platform/Frame.h"
#include "platform/Keys.h"
#include "text/Output.h"
#include "text/Speech.h"
#include "text/TextDisplay.h"

namespace {
// When either hook is null, Pump and Quitting fall back to PumpMessage and QuitRequested, so the
// hooks only replace the default message loop while they are set.
int (*inputPump)() = nullptr;
bool (*inputQuit)() = nullptr;

int Pump() { return inputPump ? inputPump() : PumpMessage(); }
bool Quitting() { return inputQuit ? inputQuit() : QuitRequested(); }

constexpr const char* PausePrompt = "[Press any key to continue]";
}  // namespace

// Both hooks are replaced together; passing null for one restores its default.
void SetInputPump(int (*pump)(), bool (*quitRequested)()) {
  inputPump = pump;
  inputQuit = quitRequested;
}

CGetString::~CGetString() {
  // The console is cleared only when this object is the current key input, so destroying another
  // instance leaves the active one in place.
  if (GetKeyInput() == this) SetConsole(nullptr);
}

void CGetString::ReportUiError() {
  if (!display_) return;
  display_->WriteWrapped("UI ERROR:", true);
  display_->WriteWrapped(LastErrorText(), true);
}

// Returns 1 when the message is consumed and 0 to let it pass on; Shift and Control are tracked
// across KeyDown and KeyUp so that speech keys and Control+Up/Down see the modifier state.
int CGetString::ProcessMessage(uint32_t message, uint64_t wParam) {
  const int code = static_cast<int>(wParam);
  switch (message) {
    case msg::SetFocus:
      if (display_ && !display_->CreateCaret()) ReportUiError();
      return 1;
    case msg::KillFocus:
      if (display_ && !display_->DestroyCaret()) ReportUiError();
      return 1;
    case msg::Paint:
      if (display_) display_->Redraw();
      return 0;
    case msg::KeyDown:
      if (code == keys::Shift) {
        shiftDown_ = true;
        return 1;
      }
      if (code == keys::Control) {
        controlDown_ = true;
        return 1;
      }
      if (SpeechKey(code, controlDown_)) return 1;
      if (code == keys::PageUp || code == keys::PageDown) {
        if (display_) display_->ScrollPages(code == keys::PageUp ? -1 : 1);
        return 1;
      }
      if ((code == keys::Up || code == keys::Down) && controlDown_) {
        if (display_) display_->ScrollLines(code == keys::Up ? -1 : 1);
        return 1;
      }
      if (code == 255) return 1;
      // Wait mode 1 (WaitKey and the key poll) takes any key-down as the key. Mode 2 (line input)
      // takes only codes 33 to 46 and F1 to F12 as key-downs. For any other key it waits for the
      // following Char message, so typed text arrives as characters: a letter's KeyDown sets
      // takeNextCharacter_, and the next Char delivers its code with isCharacter_ true.
      if (waitMode_ == 1 ||
          (waitMode_ == 2 && ((code >= 33 && code <= 46) || (code >= keys::F1 && code <= keys::F12)))) {
        key_ = code;
        isCharacter_ = false;
        keyReady_ = true;
        takeNextCharacter_ = false;
        return 1;
      }
      if (waitMode_ == 2) {
        takeNextCharacter_ = true;
        return 1;
      }
      // Outside a wait, key-downs are not consumed and any pending character capture is dropped.
      takeNextCharacter_ = false;
      return 0;
    case msg::KeyUp:
      if (code == keys::Shift) shiftDown_ = false;
      if (code == keys::Control) controlDown_ = false;
      return 1;
    case msg::Char:
      // A Char message is stored only when a mode 2 KeyDown asked for it; otherwise it is
      // swallowed.
      if (takeNextCharacter_) {
        key_ = code;
        isCharacter_ = true;
        keyReady_ = true;
        takeNextCharacter_ = false;
      }
      return 1;
    default:
      return 0;
  }
}

bool CGetString::WaitForKey(int& key, bool& isCharacter) {
  // Clearing first means a key that arrived before the wait is not returned. The loop pumps until
  // a key is stored or a quit is requested, and returns false on quit.
  keyReady_ = false;
  SpeakBeforeKeyWait();
  for (;;) {
    if (Quitting()) return false;
    Pump();
    if (keyReady_) {
      keyReady_ = false;
      key = key_;
      isCharacter = isCharacter_;
      return true;
    }
  }
}

int CGetString::WaitKey() {
  if (display_) display_->ResetPauseCount();
  waitMode_ = 1;
  int key = 0;
  bool isCharacter = false;
  bool got = WaitForKey(key, isCharacter);
  waitMode_ = 0;
  // 0 stands for a quit as well as for key code 0.
  return got ? key : 0;
}

// ---- ORIGINAL line input

void CLineReader::Begin(TextDisplay* display, char* buffer, int max, bool showInitial) {
  display_ = display;
  buffer_ = buffer;
  // The limit is clamped to 1..InputLineMax, so a max of 0 still allows one character.
  max_ = std::clamp(max, 1, InputLineMax);
  length_ = 0;
  // Without showInitial, input starts empty and the buffer's old text is overwritten.
  if (showInitial) {
    length_ = static_cast<int>(strnlen(buffer_, static_cast<size_t>(max_)));
    if (display_ && length_) display_->WriteWrapped(buffer_, false, static_cast<size_t>(length_));
  }
}

int CLineReader::Key(int key, bool isCharacter) {
  // Returns 2 when full, 1 on Return and 0 to keep reading. The full check comes first, so nothing
  // is written at index max_ or beyond.
  if (length_ >= max_) return 2;
  if (isCharacter) {
    if (key == keys::Back) {
      if (length_ > 0) {
        if (display_) display_->Backspace(1);
        --length_;
      }
    } else if (key == keys::Escape) {
      if (display_) display_->Backspace(length_);
      length_ = 0;
    } else if (key == keys::Return) {
      if (display_) display_->NewLine();
      return 1;
    } else if (key >= 32 && key <= 126) {
      buffer_[length_++] = static_cast<char>(key);
      if (display_) display_->WriteChar(static_cast<char>(key));
    }
  }
  // Reaching the limit ends input at once: with max 3, the third printable character makes length_
  // 3 and returns 2.
  return length_ >= max_ ? 2 : 0;
}

void CLineReader::End(bool discard) {
  if (discard) length_ = 0;
  // length_ can equal max_, so the buffer needs room for max_ + 1 chars.
  buffer_[length_] = 0;
}

int CGetString::ReadLine(char* buffer, int max, bool showInitial) {
  if (!buffer) return 0;
  if (display_) display_->ResetPauseCount();
  waitMode_ = 2;
  CLineReader reader;
  reader.Begin(display_, buffer, max, showInitial);
  bool quit = false;
  // The bound repeats Begin's clamp, so it matches the reader's limit.
  while (reader.Length() < std::clamp(max, 1, InputLineMax)) {
    int key = 0;
    bool isCharacter = false;
    if (!WaitForKey(key, isCharacter)) {
      quit = true;
      break;
    }
    if (reader.Key(key, isCharacter) != 0) break;
  }
  // On quit the typed text is discarded; the result is 1 either way.
  reader.End(quit);
  waitMode_ = 0;
  return 1;
}

int CGetString::EditLine(char* buffer, int max, bool showInitial, bool insert) {
  if (!buffer) return 0;
  if (display_) display_->ResetPauseCount();
  waitMode_ = 2;
  CLineEditor editor;
  editor.Begin(display_, buffer, max, showInitial, insert);
  while (editor.Before() < std::clamp(max, 1, InputLineMax)) {
    int key = 0;
    bool isCharacter = false;
    if (!WaitForKey(key, isCharacter)) {
      editor.Abort();
      waitMode_ = 0;
      return 1;
    }
    if (editor.Key(key, isCharacter, controlDown_) != 0) {
      waitMode_ = 0;
      return 1;
    }
  }
  editor.Finish(false);
  waitMode_ = 0;
  return 1;
}

// ---- stepwise line input

int CGetString::CGetStringInit(char* text, int* outLength, bool showInitial) {
  if (!text || !outLength) {
    if (display_) display_->WriteWrapped("ERROR (CGetStringInit): Missing parameter(s)", true);
    return 0;
  }
  *outLength = 0;
  if (display_) display_->ResetPauseCount();
  waitMode_ = 2;
  if (showInitial) {
    *outLength = static_cast<int>(strnlen(text, InputLineMax));
    if (display_ && *outLength) display_->WriteWrapped(text, false, static_cast<size_t>(*outLength));
  }
  return 1;
}

int CGetString::CGetStringGetKey(int* outKey, int* outIsCharacter) {
  if (!outKey || !outIsCharacter) {
    if (display_) display_->WriteWrapped("ERROR (CGetStringGetKey): Missing parameter(s)", true);
    return 0;
  }
  int key = 0;
  bool isCharacter = false;
  if (!WaitForKey(key, isCharacter)) {
    *outKey = 0;
    *outIsCharacter = 0;
    // On quit both outputs are zeroed and 2 is returned.
    return 2;
  }
  *outKey = key;
  *outIsCharacter = isCharacter ? 1 : 0;
  return 1;
}

int CGetString::CGetStringProcessKey(char* buffer, int* length, int key, int isCharacter,
                                     size_t capacity) {
  if (!buffer || !length) {
    if (display_) display_->WriteWrapped("ERROR (CGetStringProcessKey): Missing parameter(s)", true);
    return 0;
  }
  if (*length < 0) *length = 0;
  // Back, Return and Escape act whether or not isCharacter is set; Return writes nothing.
  if (key == keys::Back) {
    if (*length > 0) {
      if (display_) display_->Backspace(1);
      --*length;
    }
  } else if (key == keys::Return) {
    return 2;
  } else if (key == keys::Escape) {
    if (display_) display_->Backspace(*length);
    *length = 0;
  } else if (isCharacter && key >= 32 && key <= 126) {
    // One byte is kept for the terminator. With capacity 4, lengths 0 to 2 accept a character and
    // length 3 refuses, so at most 3 chars are stored. Capacity 0 stores nothing.
    if (capacity > 0 && static_cast<size_t>(*length) + 1 < capacity) {
      buffer[(*length)++] = static_cast<char>(key);
      if (display_) display_->WriteChar(static_cast<char>(key));
    }
  }
  return 1;
}

int CGetString::CGetStringEnd(char* buffer, int length) {
  if (!buffer) {
    if (display_) display_->WriteWrapped("ERROR (CGetStringEnd): Missing parameter(s)", true);
    return 0;
  }
  // A negative length puts the terminator at index 0.
  buffer[std::max(length, 0)] = 0;
  waitMode_ = 0;
  return 1;
}

// ---- key poll

void CGetString::BeginKeyPoll() {
  // The poll arms wait mode 1 but does not pump. The caller must pump messages between PollKey
  // calls, or no key is ever stored.
  keyReady_ = false;
  SpeakBeforeKeyWait();
  waitMode_ = 1;
}

int CGetString::PollKey(int* outKey) {
  if (!keyReady_) return 0;
  keyReady_ = false;
  // After a key is taken, later keys pass through until BeginKeyPoll is called again.
  waitMode_ = 0;
  if (outKey) *outKey = key_;
  return 1;
}

// ---- the text pause

int TextDisplayPause(TextDisplay* display) {
  // Without a display there is no wait, and the result is 1.
  if (!display) return 1;
  bool caretWasOn = display->CaretOn();
  display->HideCaret();
  display->SetCaretOn(false);
  int before = display->CursorColumn();
  display->WriteText(PausePrompt, false, std::strlen(PausePrompt));
  // The prompt's width is measured from the cursor column, so the Backspace removes exactly what
  // was written.
  int written = display->CursorColumn() - before;
  int key = GetKey();
  display->Backspace(written);
  display->SetCaretOn(caretWasOn);
  display->ShowCaret();
  // Only 'Q' gives 2; every other key gives 1.
  return key == 'Q' ? 2 : 1;
}

// Output and input operations on the current output display and the current
// key input. Formatted output goes through a 512-character format area;
// longer output is cut to it. Everything printed is also appended to the
// output capture when one is set.
#include "text/Output.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/LineSink.h"
#include "text/GetString.h"
#include "text/Speech.h"
#include "text/TextDisplay.h"

namespace {
// Not owned: the caller's string must outlive the capture or be replaced with
// SetOutputCapture(nullptr).
std::string* outputCapture = nullptr;
bool debugMode = false;
// Null is allowed: printing then only feeds the capture and still returns 1.
TextDisplay* currentOutput = nullptr;
// Set by SetConsole; while it is null, GetKey returns 0 and every line input reads an empty line.
CGetString* currentInput = nullptr;
// Stays InputModeUnset until SetInputMode gets a valid mode; until then GetInputMode lets each
// caller's preferred mode decide.
int inputMode = InputModeUnset;
// One buffer shared by every line input, one byte longer than InputLineMax so the terminator
// always fits; each read overwrites the text that earlier calls returned.
char inputLine[InputLineMax + 1];

// vsnprintf cuts formatted text to 511 characters plus the terminator; a prefix is joined outside
// this area and does not count against it.
constexpr size_t FormatAreaSize = 512;

// Chooses between the display's WriteWrapped and WriteClipped; the capture receives the same text
// either way.
enum class Kind { Wrapped, Clipped };

// A null text with newline adds only the "\n", which is what PrintNewLine relies on.
void Capture(const char* text, size_t length, bool newline) {
  if (!outputCapture) return;
  if (text) outputCapture->append(text, length);
  if (newline) outputCapture->push_back('\n');
}

// The capture is fed before the display check, so capturing works with no display at all. Example:
// Emit("", true) captures "\n" and calls NewLine instead of writing zero characters.
int Emit(const char* text, bool newline, Kind kind = Kind::Wrapped) {
  size_t length = text ? std::strlen(text) : 0;
  Capture(text, length, newline);
  if (!currentOutput) return 1;
  // Clipped output gets "" in place of null, so the display always receives a string.
  if (kind == Kind::Clipped) return currentOutput->WriteClipped(text ? text : "", newline, length);
  if (length == 0) return newline ? currentOutput->NewLine() : 1;
  return currentOutput->WriteWrapped(text, newline, length);
}

// A null format prints only the prefix, or just a line end when there is no prefix either.
int EmitFormatted(bool newline, Kind kind, const char* prefix, const char* format, va_list args) {
  if (!format) return Emit(prefix, newline, kind);
  char area[FormatAreaSize];
  int n = std::vsnprintf(area, sizeof area, format, args);
  // On an encoding error from vsnprintf the text becomes empty.
  if (n < 0) area[0] = 0;
  if (!prefix) return Emit(area, newline, kind);
  // Example: prefix "DBG: " and a 600-character result print "DBG: " followed by the first 511
  // characters.
  std::string text(prefix);
  text += area;
  return Emit(text.c_str(), newline, kind);
}

// The platform floor's lines (RandomInt's, for one) are printed like the
// engine's own: errors as lines, debug lines only in debug mode.
class PlatformLines final : public ILineSink {
 public:
  // PrintText prints the platform's text as it stands, never as a format.
  void Line(const char* text) override { PrintText(text); }
  bool DebugLinesShown() const override { return debugMode; }
  void DebugLine(const char* text) override { DebugPrintLine("%s", text); }
};
// Static, so the address passed to SetLineSink stays valid for the program's life.
PlatformLines platformLines;

// Setting up the output (a display, a console or a capture) also takes the
// platform's lines; before that there is nowhere to print them.
void TakePlatformLines() { SetLineSink(&platformLines); }
}  // namespace

// The platform's lines are taken first, so a capture used without any display still receives them.
void SetOutputCapture(std::string* capture) {
  TakePlatformLines();
  outputCapture = capture;
}

// The macro needs a parameter named format and ends in a return, so it must be the last statement
// of a varargs function; va_end runs before that return.
#define KORVA_FORMATTED(newline, kind, prefix)                 \
  va_list args;                                                \
  va_start(args, format);                                      \
  int r = EmitFormatted(newline, kind, prefix, format, args);  \
  va_end(args);                                                \
  return r

int PrintLine(const char* format, ...) { KORVA_FORMATTED(true, Kind::Wrapped, nullptr); }
int Print(const char* format, ...) { KORVA_FORMATTED(false, Kind::Wrapped, nullptr); }
// Clipped output always ends the line.
int PrintClipped(const char* format, ...) { KORVA_FORMATTED(true, Kind::Clipped, nullptr); }
int PrintText(const char* text) { return Emit(text, true); }
int PrintNewLine() { return Emit(nullptr, true); }

// The capture gets the text with no "\n" added, unlike PrintText; a null text prints nothing and
// returns 1.
int PrintLines(const char* text) {
  if (!text) return 1;
  Capture(text, std::strlen(text), false);
  return currentOutput ? currentOutput->WriteLines(text) : 1;
}

int PrintChar(char c) {
  Capture(&c, 1, false);
  return currentOutput ? currentOutput->WriteChar(c) : 1;
}

int DebugPrintLine(const char* format, ...) {
  if (!debugMode) return 1;
  // Only DebugPrintLine adds the "DBG: " prefix; DebugPrintText and DebugPrint print the formatted
  // text as it is.
  KORVA_FORMATTED(true, Kind::Wrapped, "DBG: ");
}
int DebugPrintText(const char* format, ...) {
  if (!debugMode) return 1;
  KORVA_FORMATTED(true, Kind::Wrapped, nullptr);
}
int DebugPrint(const char* format, ...) {
  if (!debugMode) return 1;
  KORVA_FORMATTED(false, Kind::Wrapped, nullptr);
}
int DebugNewLine() { return debugMode ? PrintNewLine() : 1; }
bool DebugMode() { return debugMode; }
void SetDebugMode(bool on) { debugMode = on; }

// ---- output switching

void SetConsole(CGetString* input) {
  TakePlatformLines();
  currentInput = input;
  // A null input leaves the current display in place; otherwise output follows the input's own
  // display.
  if (input) currentOutput = input->Display();
}

void SetOutput(TextDisplay* display) {
  TakePlatformLines();
  currentOutput = display;
  // The key input moves to the new display too, so GetOutput and the input's display stay the same
  // one.
  if (currentInput) currentInput->SetDisplay(display);
}

// Fails only for a null display; switching to the current one keeps its caret untouched. Otherwise
// the old display loses its caret and is erased before the new one becomes current and gets a
// caret.
int SwitchOutput(TextDisplay* display) {
  if (!display) return 0;
  if (display == currentOutput) return 1;
  if (currentOutput) {
    currentOutput->DestroyCaret();
    currentOutput->Erase();
  }
  SetOutput(display);
  display->CreateCaret();
  return 1;
}

TextDisplay* GetOutput() { return currentOutput; }
CGetString* GetKeyInput() { return currentInput; }

// ---- key waits

int GetKey() { return currentInput ? currentInput->WaitKey() : 0; }

int GetKeyEcho() {
  int key = GetKey();
  // Only printable ASCII 32..126 is echoed; 0 from a quit, control keys and higher codes are
  // returned without output.
  if (key >= 32 && key <= 126) PrintChar(static_cast<char>(key));
  return key;
}

bool AskYesNo() {
  SpeakAnswerKeys("Y or N");
  int key = GetKey();
  if (key == 0) return false;  // quitting: no answer, no echo
  // Only an uppercase 'Y' answers yes; every other nonzero key prints "NO".
  if (key == 'Y') {
    PrintLine("YES");
    return true;
  }
  PrintLine("NO");
  return false;
}

bool AskYesNoStrict() {
  for (;;) {
    // Keys other than 'Y', 'N' and 0 are ignored, and the answer keys are announced again before
    // the next wait.
    SpeakAnswerKeys("Y or N");
    int key = GetKey();
    if (key == 0) return false;
    if (key == 'Y') {
      PrintLine("YES");
      return true;
    }
    if (key == 'N') {
      PrintLine("NO");
      return false;
    }
  }
}

bool AskQuit() {
  Print("Are you sure you want to quit? ");
  return AskYesNo();
}

int WaitAnyKey() {
  // Without a display, a 'Q' key returns 2 and any other key 1.
  if (!currentOutput) return GetKey() == 'Q' ? 2 : 1;
  if (currentOutput->PausePending()) return 1;
  return TextDisplayPause(currentOutput);
}

// ---- line input

namespace {
// With showInitial false the buffer is cleared so the reader starts empty; with it true the text
// LineWithInitial copied into inputLine is offered for editing.
const char* ReadInto(int max, int mode, bool showInitial) {
  if (!showInitial) inputLine[0] = 0;
  inputLine[InputLineMax] = 0;
  if (!currentInput) {
    inputLine[0] = 0;
    return inputLine;
  }
  // Only overtype and insert go to the editor, the flag choosing insert; InputModeOriginal and any
  // other value use the plain ReadLine.
  if (mode == InputModeOvertype || mode == InputModeInsert) {
    currentInput->EditLine(inputLine, max, showInitial, mode == InputModeInsert);
  } else {
    currentInput->ReadLine(inputLine, max, showInitial);
  }
  return inputLine;
}

int LineWithInitial(char* outText, const char* initial, int mode) {
  if (initial) {
    // strncpy stops after InputLineMax characters, so the next line terminates a cut initial text.
    std::strncpy(inputLine, initial, InputLineMax);
    inputLine[InputLineMax] = 0;
  }
  ReadInto(InputLineMax, mode, initial != nullptr);
  // An empty line, whether typed, from a quit or from no key input, fails and leaves outText
  // empty.
  if (inputLine[0] == 0) {
    if (outText) outText[0] = 0;
    return 0;
  }
  // The terminator is copied too, so outText must hold InputLineMax + 1 bytes.
  if (outText) std::memcpy(outText, inputLine, std::strlen(inputLine) + 1);
  return 1;
}

// The leading decimal number of a line: optional blanks and sign, then
// digits; 0 when there is none. Saturates at the int range.
long long LeadingNumber(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  // Example: "-12" gives -12; a lone "-" or "+" gives 0.
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long value = 0;
  while (*text >= '0' && *text <= '9') {
    // Each step is capped at 2^40 (1099511627776), so a digit string of any length cannot
    // overflow; the Input functions narrow the value further.
    value = std::min<long long>(value * 10 + (*text++ - '0'), 1LL << 40);
  }
  return negative ? -value : value;
}

bool ReadNumber(long long& value) {
  const char* line = InputLine(InputLineMax);
  // An empty line fails and leaves value as it was; a line without leading digits, such as "abc",
  // succeeds with 0.
  if (line[0] == 0) return false;
  value = LeadingNumber(line);
  return true;
}
}  // namespace

const char* InputLine(int max) {
  // Example: InputLine(0) and InputLine(9999) both read up to InputLineMax characters.
  if (max < 1 || max > InputLineMax) max = InputLineMax;
  return ReadInto(max, InputModeOriginal, false);
}

const char* InputLineMode(int max, int preferred) {
  if (max < 1 || max > InputLineMax) max = InputLineMax;
  return ReadInto(max, GetInputMode(preferred), false);
}

int InputText(char* outText, const char* initial) {
  return LineWithInitial(outText, initial, InputModeOriginal);
}

int EditText(char* outText, const char* initial) {
  // Only a set insert mode edits in insert; Unset, Original and overtype all edit in overtype, so
  // EditText never uses the plain reader.
  return LineWithInitial(outText, initial,
                         inputMode == InputModeInsert ? InputModeInsert : InputModeOvertype);
}

int InputTextMode(char* outText, const char* initial, int preferred) {
  return LineWithInitial(outText, initial, GetInputMode(preferred));
}

int InputInt(int* out) {
  long long value = 0;
  if (!ReadNumber(value)) return 0;
  value = std::clamp<long long>(value, INT32_MIN, INT32_MAX);
  if (out) *out = static_cast<int>(value);
  return 1;
}

int InputShort(int16_t* out) {
  long long value = 0;
  if (!ReadNumber(value)) return 0;
  value = std::clamp<long long>(value, INT32_MIN, INT32_MAX);
  // After the clamp only the low 16 bits are kept: 40000 becomes -25536, and -1 stays -1.
  if (out) *out = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
  return 1;
}

int InputWord(uint16_t* out) {
  long long value = 0;
  if (!ReadNumber(value)) return 0;
  // Out-of-range numbers such as -1 or 70000 store 0 but still report success.
  if (out) *out = (value < 0 || value > 65535) ? 0 : static_cast<uint16_t>(value);
  return 1;
}

int InputByte(uint8_t* out) {
  long long value = 0;
  if (!ReadNumber(value)) return 0;
  if (out) *out = (value < 0 || value > 255) ? 0 : static_cast<uint8_t>(value);
  return 1;
}

int ParseStringArg(const char** cursor, char* out, size_t outSize) {
  // A null cursor, null *cursor, null out or zero outSize each print an error and return 0.
  if (!cursor || !*cursor || !out || outSize == 0) {
    PrintLine("ERROR (ParseStringArg): Missing param(s)");
    return 0;
  }
  const char* p = *cursor;
  int steps = 0;
  // Skipping spaces and copying the word share one limit of 4096 steps.
  while (*p == ' ' && steps < 4096) {
    ++p;
    ++steps;
  }
  size_t n = 0;
  bool tooLong = false;
  while (*p && *p != ' ' && *p != '\n' && steps < 4096) {
    // n + 1 < outSize keeps room for the terminator; characters beyond it are consumed but not
    // stored.
    if (n + 1 < outSize) out[n++] = *p;
    else tooLong = true;
    ++p;
    ++steps;
  }
  // out is terminated even on failure, holding the cut word, and the cursor is left past the whole
  // word.
  out[n] = '\0';
  *cursor = p;
  if (tooLong) {
    PrintLine("ERROR (ParseStringArg): Word longer than %zu characters", outSize - 1);
    return 0;
  }
  return 1;
}

void SetInputMode(int mode) {
  // Values outside InputModeUnset..InputModeInsert are ignored; setting InputModeUnset hands the
  // choice back to each caller's preferred mode.
  if (mode >= InputModeUnset && mode <= InputModeInsert) inputMode = mode;
}

int GetInputMode(int preferred) {
  if (inputMode != InputModeUnset) return inputMode;
  // Example: with no mode set, preferred 3 gives insert, while preferred 0 or 7 gives
  // InputModeOriginal.
  if (preferred >= InputModeOriginal && preferred <= InputModeInsert) return preferred;
  return InputModeOriginal;
}

// ---- text pause

int SetTextPause(bool on) { return currentOutput ? currentOutput->SetPause(on) : 0; }
int GetTextPause() { return currentOutput ? currentOutput->GetPause() : 0; }

// Reading main.cfg: one keyword per line, "KEYWORD: value", with line and
// block comments and one level of INCLUDE.
#include "ui/MainConfig.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "data/KeywordTable.h"
#include "platform/FloatChars.h"
#include "platform/Files.h"
#include "text/Output.h"

// Each field it touches gets the same value as its member initializer, so a reset field reads as
// if the file had never set it; TITLE becomes absent rather than empty.
void MainConfig::Reset() {
  tdAutoPlace = true;
  sbAutoPlace = true;
  scale = 1;
  ohAnimFreq = fpAnimFreq = vmAnimFreq = 1;
  relMapX = relMapY = -1.0f;
  sbX = sbY = 0;
  sbFontSize = 2;
  mapX = mapY = 0;
  mapColumns = mapRows = 5;
  scaleRatioX = scaleRatioY = 0;
  fpScale = vmScale = 0;
  fsDraw = 0;
  timerPeriod = 1000;
  title.reset();
}

namespace {

// Scanning of the values, following the rules of formatted input: leading
// blanks are skipped, a number is an optional sign and digits.
void SkipBlanks(const char*& p) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
}

// Reads an optional sign and decimal digits. On failure, p stays just past the leading blanks and
// out is untouched. On success, p points at the first character after the digits, so the next scan
// continues from there.
bool ScanLong(const char*& p, long long& out) {
  SkipBlanks(p);
  const char* s = p;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = (*s++ == '-');
  if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
  unsigned long long value = 0;
  while (std::isdigit(static_cast<unsigned char>(*s))) {
    if (value < (1ULL << 62)) value = value * 10 + static_cast<unsigned>(*s - '0');
    ++s;
  }
  p = s;
  // Values above INT64_MAX are clamped to it before the sign is applied.
  long long v = value > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX : static_cast<long long>(value);
  out = negative ? -v : v;
  return true;
}

// A "%d": the value wraps to 32 bits as stored.
bool ScanInt(const char*& p, int& out) {
  long long v;
  if (!ScanLong(p, v)) return false;
  // Keeps the low 32 bits of the 64-bit result: 4294967297 (2^32 + 1) is stored as 1, and -1 stays
  // -1.
  out = static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
  return true;
}

bool ScanFloat(const char*& p, float& out) {
  SkipBlanks(p);
  const char* s = p;
  bool negative = false;
  // The sign is taken here and applied after the conversion, so "+0.5" and "-0.5" both reach
  // FromCharsFloat as "0.5".
  if (*s == '+' || *s == '-') negative = (*s++ == '-');
  float value = 0;
  // The end bound is the terminating null, so the conversion sees the rest of the value string; a
  // sign with no number after it fails and leaves p just past the leading blanks.
  auto [end, ec] = FromCharsFloat(s, s + std::char_traits<char>::length(s), value);
  if (ec != std::errc() || end == s) return false;
  p = end;
  out = negative ? -value : value;
  return true;
}

// A 16-bit size: values of 0 or less and above 65535 are ignored.
void SetSize(uint16_t& field, int value) {
  // An out-of-range value leaves the field as it was instead of being clamped: 70000 changes
  // nothing.
  if (value > 0 && value <= 65535) field = static_cast<uint16_t>(value);
}

// One keyword line: the configuration, the value and a scan position in it.
struct MainLine {
  // The configuration that every row writes into.
  MainConfig& c;
  const std::string& value;
  // The scan position starts at the value's first character and moves on with each successful Int
  // or Float call, so a row that reads two numbers takes them in order.
  const char* p;
  bool Int(int& out) { return ScanInt(p, out); }
  bool Float(float& out) { return ScanFloat(p, out); }
};

template <int MainConfig::*Field>
void SetPositive(MainLine& l) {
  // Zero and negative numbers are rejected and the field is unchanged: "SCALE: 0" keeps the scale
  // it had.
  int a = 0;
  if (l.Int(a) && a > 0) l.c.*Field = a;
}
template <uint16_t MainConfig::*Field>
void SetSizeField(MainLine& l) {
  int a = 0;
  if (l.Int(a)) SetSize(l.c.*Field, a);
}
// Two values; the second only when the first was read.
template <int MainConfig::*X, int MainConfig::*Y>
void SetIntPair(MainLine& l) {
  int a = 0, b = 0;
  if (!l.Int(a)) return;
  l.c.*X = a;
  // A missing second number changes only X: "TDPOS: 10" sets tdX to 10 and keeps tdY.
  if (l.Int(b)) l.c.*Y = b;
}
template <uint16_t MainConfig::*X, uint16_t MainConfig::*Y>
void SetSizePair(MainLine& l) {
  int a = 0, b = 0;
  if (!l.Int(a)) return;
  // Each value is checked on its own, so "TDSIZE: 0 30" keeps tdColumns and still sets tdRows to
  // 30.
  SetSize(l.c.*X, a);
  if (l.Int(b)) SetSize(l.c.*Y, b);
}
template <float MainConfig::*X, float MainConfig::*Y>
void SetFloatPair(MainLine& l) {
  float a = 0, b = 0;
  if (!l.Float(a)) return;
  l.c.*X = a;
  if (l.Float(b)) l.c.*Y = b;
}

// Width and height, each taken only when above 0.
void ReadWindowSize(MainLine& l) {
  // The second number is read even when the first is rejected: "WINDOWSIZE: -5 600" keeps the
  // width and sets the height to 600. If the first is not a number at all, the scan position does
  // not move, so the second read fails too.
  int a = 0, b = 0;
  if (l.Int(a) && a > 0) l.c.windowWidth = a;
  if (l.Int(b) && b > 0) l.c.windowHeight = b;
}

void ReadRelativeWindowSize(MainLine& l) {
  float a = 0, b = 0;
  if (l.Float(a) && a > 0) l.c.relWindowWidth = a;
  if (l.Float(b) && b > 0) l.c.relWindowHeight = b;
}

// Both values are needed, and a map of no (or negative) cells is refused.
void ReadScreenSize(MainLine& l) {
  int a = 0, b = 0;
  // Because of short-circuit evaluation, a missing second value or either value outside 1 to 65535
  // leaves both mapColumns and mapRows unchanged: "SCREENSIZE: 9 0" changes nothing.
  if (l.Int(a) && l.Int(b) && a > 0 && b > 0 && a <= 65535 && b <= 65535) {
    l.c.mapColumns = a;
    l.c.mapRows = b;
  }
}

// "face" height weight; the font record is created on first use.
void ReadFont(MainLine& l) {
  MainConfig& c = l.c;
  const char*& p = l.p;
  // The record is created before the value is checked, so even a malformed FONT line leaves a font
  // record, and later FONTGCW and FONTFIXED lines then take effect.
  if (!c.font) c.font.emplace();
  // The face must start at the value's first character (SplitLine has already skipped the blanks
  // after the colon), must be closed by a second quote and must not be empty; otherwise face,
  // height and weight keep their values.
  if (*p != '"') return;
  const char* faceStart = ++p;
  while (*p && *p != '"') ++p;
  if (*p != '"' || p == faceStart) return;
  c.font->face.assign(faceStart, p);
  ++p;
  int a = 0, b = 0;
  // Height is cut to its low 8 bits (300 becomes 44) and weight to 16 bits; the weight is read
  // only when a height was.
  if (l.Int(a)) {
    c.font->height = static_cast<uint8_t>(a);  // a byte field
    if (l.Int(b)) c.font->weight = static_cast<uint16_t>(b);  // 16 bits
  }
}

void ReadInputMode(MainLine& l) {
  // The value must match exactly, trailing blanks included; any other word leaves the input mode
  // as it was.
  if (l.value == "ORIGINAL") l.c.inputMode = 1;
  else if (l.value == "OVERTYPE") l.c.inputMode = 2;
  else if (l.value == "INSERT") l.c.inputMode = 3;
}

// A number from 1 to 65535 into a 16-bit field.
bool Read16(MainLine& l, uint16_t& field) {
  int a = 0;
  // Returns false without touching the field for 0, negative numbers, values above 65535 or a
  // missing number.
  if (!l.Int(a) || a <= 0 || a > 65535) return false;
  field = static_cast<uint16_t>(a);
  return true;
}

using MC = MainConfig;

// Each row gives the keyword, then the value form and meaning printed in the reference, then the
// reader. The reader is called with a MainLine whose scan position is at the start of the value.
constexpr KeywordRow<MainLine> kMainRows[] = {
    {"WINDOW", "FULL | WINDOW", "full screen or a window",
     [](MainLine& l) {
       // Only the exact words FULL and WINDOW change the setting.
       if (l.value == "FULL") l.c.fullScreen = true;
       else if (l.value == "WINDOW") l.c.fullScreen = false;
     }},
    {"WINDOWSIZE", "<width> <height>", "window size in pixels", &ReadWindowSize},
    {"RELWINDOWSIZE", "<width> <height>", "window size as shares of the screen (decimals)", &ReadRelativeWindowSize},
    {"SCALE", "<factor>", "scale of the map display", &SetPositive<&MC::scale>},
    {"SCALERATIO", "<x> <y>", "scale ratios of the map display (decimals)",
     &SetFloatPair<&MC::scaleRatioX, &MC::scaleRatioY>},
    {"FPSCALE", "<factor>", "scale of the first-person view (default: SCALE)", &SetPositive<&MC::fpScale>},
    {"VMSCALE", "<factor>", "scale of the view map (default: SCALE)", &SetPositive<&MC::vmScale>},
    {"FONTSIZE", "<size>", "font size of the main text display", &SetSizeField<&MC::tdFontSize>},
    {"TDNOAUTO", kNoValues, "the main text display is not placed automatically",
     [](MainLine& l) { l.c.tdAutoPlace = false; }},
    {"TDPOS", "<x> <y>", "position of the main text display in pixels", &SetIntPair<&MC::tdX, &MC::tdY>},
    {"TDSIZE", "<columns> <rows>", "size of the main text display", &SetSizePair<&MC::tdColumns, &MC::tdRows>},
    {"TDBUFFER", "<lines>", "lines the main text display keeps", &SetSizeField<&MC::tdBuffer>},
    {"FSFONTSIZE", "<size>", "font size of the full-screen text display", &SetSizeField<&MC::fsFontSize>},
    {"FSBUFFER", "<lines>", "lines the full-screen text display keeps", &SetSizeField<&MC::fsBuffer>},
    {"SBFONTSIZE", "<size>", "font size of the status sidebar", &SetSizeField<&MC::sbFontSize>},
    {"SBNOAUTO", kNoValues, "the status sidebar is not placed automatically",
     [](MainLine& l) { l.c.sbAutoPlace = false; }},
    {"SBPOS", "<x> <y>", "position of the status sidebar in pixels", &SetIntPair<&MC::sbX, &MC::sbY>},
    {"SBSIZE", "<columns> <rows>", "size of the status sidebar", &SetSizePair<&MC::sbColumns, &MC::sbRows>},
    {"SCREENPOS", "<x> <y>", "position of the map display in pixels", &SetIntPair<&MC::mapX, &MC::mapY>},
    {"SCREENPOSREL", "<x> <y>", "position of the map display as shares of the window (decimals)",
     &SetFloatPair<&MC::relMapX, &MC::relMapY>},
    {"SCREENSIZE", "<columns> <rows>", "size of the map display in tiles", &ReadScreenSize},
    {"FSDRAW", "<0 or 1>", "the map display starts in full-screen text mode",
     [](MainLine& l) {
       int a = 0;
       // Negative values are ignored; others are cut to a byte, so 256 stores 0.
       if (l.Int(a) && a >= 0) l.c.fsDraw = static_cast<uint8_t>(a);
     }},
    {"DATASET", "<scenario>", "number of the scenario to play",
     [](MainLine& l) { Read16(l, l.c.scenarioNumber); }},
    {"TITLE", "<text>", "title of the scenario (<NULL>: none)",
     [](MainLine& l) {
       // Only the exact text <NULL> clears the title. An empty value stores an empty title, which
       // the main menu still treats as present.
       if (l.value == "<NULL>") l.c.title.reset();
       else l.c.title = l.value;
     }},
    {"TIMER", "<milliseconds>", "period of the game timer", [](MainLine& l) { Read16(l, l.c.timerPeriod); }},
    {"TIMERCOUNTMAX", "<count>", "largest value of the animation counter",
     [](MainLine& l) {
       int a = 0;
       // Any number is taken, zero and negative ones included.
       if (l.Int(a)) l.c.timerCountMax = a;
     }},
    {"OHANIMFREQ", "<ticks>", "animation frequency of the overhead map", &SetSizeField<&MC::ohAnimFreq>},
    {"FPANIMFREQ", "<ticks>", "animation frequency of the first-person view", &SetSizeField<&MC::fpAnimFreq>},
    {"VMANIMFREQ", "<ticks>", "animation frequency of the view map", &SetSizeField<&MC::vmAnimFreq>},
    {"FONT", "\"<face>\" <height> <weight>", "font of the text displays", &ReadFont},
    {"FONTGCW", kNoValues, "measure the width of the font's space character (after FONT)",
     [](MainLine& l) {
       // Sets flag bit 1 only when an earlier FONT line created the record; placed before FONT,
       // the keyword has no effect.
       if (l.c.font) l.c.font->flags |= 1;
     }},
    {"FONTFIXED", kNoValues, "accept the font whatever its pitch (after FONT)",
     [](MainLine& l) {
       // Sets flag bit 2, under the same rule: it needs an earlier FONT line.
       if (l.c.font) l.c.font->flags |= 2;
     }},
    {"INPUTMODE", "ORIGINAL | OVERTYPE | INSERT", "how typed lines are edited", &ReadInputMode},
    {"PDISP", "<0 or 1>", "show the party display",
     [](MainLine& l) {
       int a = 0;
       // Any number of 1 or more turns the party display on, and 0 or a negative number turns it
       // off; a missing number leaves the setting unchanged.
       if (l.Int(a)) l.c.partyDisplayWanted = a >= 1;
     }},
};

const KeywordTable<MainLine>& MainKeywords() {
  // Built once, on the first call, from the rows above.
  static const KeywordTable<MainLine> table("main.cfg", "window configuration", kMainRows);
  return table;
}

// Unknown keywords are passed over.
void ApplyLine(MainConfig& c, const std::string& keyword, const std::string& value) {
  const KeywordTable<MainLine>::Row* row = MainKeywords().Find(keyword);
  if (!row) return;
  MainLine line{c, value, value.c_str()};
  row->read(line);
}

// Splits one line into keyword and value: the keyword runs up to the colon
// (or the line's end); the value is what follows the colon and at least one
// blank, empty otherwise.
void SplitLine(const std::string& line, std::string& keyword, std::string& value) {
  // Examples: "SCALE: 2" gives keyword "SCALE" and value "2". "SCALE:2" gives an empty value,
  // which the readers then reject. "TDNOAUTO" without a colon is all keyword. Blanks before the
  // colon stay in the keyword, and trailing blanks stay in the value.
  keyword.clear();
  value.clear();
  size_t colon = line.find(':');
  keyword = line.substr(0, colon);
  if (colon == std::string::npos) return;
  size_t i = colon + 1;
  if (i >= line.size() || line[i] != ' ') return;
  while (i < line.size() && line[i] == ' ') ++i;
  value = line.substr(i);
}

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Reads one line without its end; CR before LF is dropped. Lines are cut at
// 4095 characters (the rest is discarded). False at the end of the file.
bool ReadLine(FILE* f, std::string& line) {
  // Returns false only when the end of the file comes before any character. A blank line is
  // therefore returned as empty, and a final line without a newline is still returned.
  line.clear();
  int ch;
  bool any = false;
  while ((ch = std::fgetc(f)) != EOF) {
    any = true;
    if (ch == '\n') break;
    if (line.size() < 4095) line.push_back(static_cast<char>(ch));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

}  // namespace

int ReadMainConfigFile(MainConfig& config, const std::string& path, int includeScenario) {
  // FilePtr closes the outer file, and any open include, on every return path.
  FilePtr outer(AOpenFile(path, "rb"));
  if (!outer) return 0;
  FilePtr inner;
  // Shared by both files: a block comment left open in the included file continues into the outer
  // file after the include ends, and one still open at the outer file's end does not stop the
  // return of 1.
  bool inComment = false;
  std::string line, keyword, value;
  for (;;) {
    // While an include is open, its lines are read instead of the outer file's; when it ends,
    // reading resumes at the outer line after INCLUDE.
    FILE* current = inner ? inner.get() : outer.get();
    if (!ReadLine(current, line)) {
      if (inner) {
        inner.reset();
        continue;
      }
      return 1;
    }
    SplitLine(line, keyword, value);
    if (inComment) {
      if (keyword == "*/") inComment = false;
      continue;
    }
    // The # must be the very first character of the line to mark a comment.
    if (!keyword.empty() && keyword[0] == '#') continue;
    if (keyword == "/*") {
      inComment = true;
      continue;
    }
    if (keyword == "INCLUDE") {
      // Only one level is allowed: an INCLUDE inside an included file stops reading with 0.
      if (inner) return 0;
      if (!IsConfinedName(value)) {
        PrintLine("ERROR (ReadMainConfigFile): Include file outside the game directory: %s", value.c_str());
        return 0;
      }
      char includePath[600];
      // The name is looked up inside the DATA<n> directory of includeScenario, with n written in
      // decimal; snprintf cuts a path longer than the buffer.
      std::snprintf(includePath, sizeof includePath, "DATA%d\\%s", includeScenario, value.c_str());
      inner.reset(AOpenFile(includePath, "rb"));
      if (!inner) return 0;
      continue;
    }
    ApplyLine(config, keyword, value);
  }
}

std::vector<KeywordTableDocs> MainConfigKeywordTables() { return {MainKeywords().Describe()}; }

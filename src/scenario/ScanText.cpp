/*
 * Scans scenario text through a ScanCursor, which walks the characters between pos and end. Most
 * readers move pos only past what they accepted and return false when nothing matched. The number
 * readers do not fail on overflow: they saturate or wrap in fixed ways. DecimalToInt and
 * DecimalToFloat convert a whole value text, and DropLineEndCRs removes carriage returns at line
 * ends before the text is scanned.
 */
#include "scenario/ScanText.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <string>

#include "data/DataScan.h"
#include "platform/FloatChars.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an optional sign and decimal digits at p. Returns false (p unchanged)
// when no digit follows. `magnitude` stops growing once it passes 2^32.
bool ReadSignedDigits(const char*& p, const char* end, bool& negative, uint64_t& magnitude) {
  const char* q = p;
  negative = false;
  if (q < end && (*q == '+' || *q == '-')) {
    negative = *q == '-';
    ++q;
  }
  if (q >= end || !IsDigit(*q)) return false;
  magnitude = 0;
  while (q < end && IsDigit(*q)) {
    if (magnitude < (1ull << 32)) magnitude = magnitude * 10 + uint64_t(*q - '0');
    ++q;
  }
  p = q;
  return true;
}

// Reads a decimal floating-point number at p in the C locale.
bool ReadFloat(const char*& p, const char* end, float& out) {
  const char* q = p;
  bool negative = false;
  if (q < end && (*q == '+' || *q == '-')) {
    negative = *q == '-';
    ++q;
  }
  // A second sign, as in "--5" or "+-5", is refused here because the first sign was already taken
  // off above.
  if (q >= end || *q == '+' || *q == '-') return false;
  float value = 0;
  auto [last, ec] = FromCharsFloat(q, end, value);
  if (last == q) return false;
  if (ec == std::errc::result_out_of_range) value = 0;  // denormal underflow or overflow
  out = negative ? -value : value;
  p = last;
  return true;
}
}  // namespace

void ScanCursor::SkipWhite() {
  while (pos < end && IsScanWhite(*pos)) ++pos;
}

void ScanCursor::SkipSpaces() {
  while (pos < end && *pos == ' ') ++pos;
}

bool ScanCursor::Blanks() {
  if (pos >= end || *pos != ' ') return false;
  SkipSpaces();
  return true;
}

void ScanCursor::SkipLine() {
  while (pos < end && *pos != '\n') ++pos;
  // Steps over the newline too, so the cursor lands on the next line's first character; on a last
  // line without a newline it stops at end.
  if (pos < end) ++pos;
}

bool ScanCursor::Literal(char c) {
  if (pos >= end || *pos != c) return false;
  ++pos;
  return true;
}

bool ScanCursor::Word(std::string& out, size_t max) {
  SkipWhite();
  return LineWord(out, max);
}

bool ScanCursor::LineWord(std::string& out, size_t max) {
  out.clear();
  const char* start = pos;
  while (pos < end && !IsScanWhite(*pos)) ++pos;
  if (pos == start) return false;
  // The cursor passes the whole word, but only the first max characters are kept: with max 3,
  // "SOUTH" gives "SOU" and pos ends after the H.
  out.assign(start, size_t(pos - start) < max ? size_t(pos - start) : max);
  return true;
}

bool ScanCursor::SpacedWord(std::string& out, size_t max) {
  out.clear();
  const char* save = pos;
  // At least one space must come before the word. On failure pos is restored and only the spaces
  // are skipped, so the caller goes on from the next non-space.
  if (!Blanks() || !LineWord(out, max)) {
    pos = save;
    SkipSpaces();
    return false;
  }
  return true;
}

bool ScanCursor::RestOfLine(std::string& out, size_t max) {
  out.clear();
  const char* start = pos;
  while (pos < end && *pos != '\n') ++pos;
  if (pos == start) return false;
  out.assign(start, size_t(pos - start) < max ? size_t(pos - start) : max);
  return true;
}

bool ScanCursor::ToSemicolon(std::string& out, size_t max) {
  out.clear();
  const char* start = pos;
  while (pos < end && *pos != '\n' && *pos != ';') ++pos;
  if (pos == start) return false;
  out.assign(start, size_t(pos - start) < max ? size_t(pos - start) : max);
  return true;
}

bool ScanCursor::U16(uint16_t& out) {
  SkipWhite();
  bool negative;
  uint64_t magnitude;
  if (!ReadSignedDigits(pos, end, negative, magnitude)) return false;
  // The conversion of a 32-bit unsigned long: saturating, a minus sign
  // wrapping, then cut to 16 bits.
  uint32_t v = magnitude > 0xFFFFFFFFull ? 0xFFFFFFFFu : negative ? 0u - uint32_t(magnitude) : uint32_t(magnitude);
  // Example: "-1" wraps to 0xFFFFFFFF and becomes 65535, and "70000" becomes 4464 (70000 minus
  // 65536).
  out = uint16_t(v & 0xFFFFu);
  return true;
}

bool ScanCursor::S16(int16_t& out) {
  uint16_t v;
  if (!U16(v)) return false;
  // The 16 bits are reinterpreted, so "-1" and "65535" both give -1.
  out = int16_t(v);
  return true;
}

bool ScanCursor::Int(int32_t& out) {
  SkipWhite();
  bool negative;
  uint64_t magnitude;
  if (!ReadSignedDigits(pos, end, negative, magnitude)) return false;
  // Saturates instead of wrapping: "-2147483649" gives INT_MIN and "3000000000" gives INT_MAX.
  // Longer digit runs, whose magnitude stops growing near 2^32, also saturate.
  if (negative)
    out = magnitude > uint64_t(INT_MAX) + 1 ? INT_MIN : int32_t(-int64_t(magnitude));
  else
    out = magnitude > uint64_t(INT_MAX) ? INT_MAX : int32_t(magnitude);
  return true;
}

bool ScanCursor::Float(float& out) {
  SkipWhite();
  return ReadFloat(pos, end, out);
}

QuotedResult ScanCursor::Quoted(std::string& out, bool allowLines, size_t max) {
  out.clear();
  if (pos >= end || *pos != '"') return QuotedNone;
  const char* start = pos + 1;
  const char* q = start;
  while (q < end && *q != '"' && (allowLines || *q != '\n') && size_t(q - start) <= max) ++q;
  // The scan stops after max+1 characters, at a line end when lines are not allowed, or at end.
  // Unless a quote stands there, pos stays on the opening quote and the result is unterminated.
  if (q >= end || *q != '"') return QuotedUnterminated;
  out.assign(start, size_t(q - start));
  pos = q + 1;
  return QuotedOk;
}

int32_t DecimalToInt(std::string_view text) {
  // One conversion rule for every data file: the shared reader's.
  return datascan::TextToInt(std::string(text).c_str());
}

float DecimalToFloat(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && IsScanWhite(*p)) ++p;
  float value = 0;
  // Leading white is skipped and anything after the number is ignored; text with no number gives
  // 0.
  if (!ReadFloat(p, end, value)) return 0;
  return value;
}

void DropLineEndCRs(std::string& text) {
  // Most files have no carriage return at all: only the first one found
  // starts the copying, which then moves whole stretches between them.
  const size_t size = text.size();
  char* data = text.data();
  const void* first = std::memchr(data, '\r', size);
  if (!first) return;
  // w is where the next kept byte goes and r the next byte read, and both start at the first
  // carriage return. Example: "a\r\nb\rc" drops the CR before the newline and keeps the one before
  // c, giving "a\nb\rc". A CR as the very last byte is dropped as well.
  size_t w = size_t(static_cast<const char*>(first) - data), r = w;
  while (r < size) {
    // data[r] is a carriage return: dropped when a line ends there.
    if (r + 1 < size && data[r + 1] != '\n') data[w++] = data[r];
    ++r;
    const void* next = std::memchr(data + r, '\r', size - r);
    const size_t stop = next ? size_t(static_cast<const char*>(next) - data) : size;
    // Moves the stretch up to the next carriage return, or to the end, down over the dropped
    // bytes; memmove is used because the two ranges can overlap.
    std::memmove(data + w, data + r, stop - r);
    w += stop - r;
    r = stop;
  }
  text.resize(w);
}

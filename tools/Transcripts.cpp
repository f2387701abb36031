/*
 * Checks and compares transcript text. Lines splits text on LF and drops one CR before it, for
 * both sides. FirstDifference and LooksLikeTextDump work on those lines.
 */
#include "tools/Transcripts.h"

#include <cstdio>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    // A final newline starts no extra line: "a\nb\n" and "a\nb" both give two lines, and empty
    // text gives none.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string Shown(const std::vector<std::string>& lines, size_t i) {
  return i < lines.size() ? "\"" + lines[i] + "\"" : "(end of transcript)";
}

}  // namespace

std::string BinaryTextProblem(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0) return "a NUL byte at offset " + std::to_string(i);
    // Escape and every byte from 0x20 up pass. For example, byte 7 at offset 12 reports "control
    // character 0x07 at offset 12".
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1b) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02x", c);
      return std::string("control character ") + code + " at offset " + std::to_string(i);
    }
  }
  return "";
}

bool LooksLikeTextDump(const std::string& text) {
  for (const std::string& line : Lines(text)) {
    if (line.empty()) continue;
    // Only the first non-empty line decides. A length above 8 keeps the markers from overlapping,
    // so "=== main ===" qualifies and "=== ===" does not.
    return line.size() > 8 && line.compare(0, 4, "=== ") == 0 &&
           line.compare(line.size() - 4, 4, " ===") == 0;
  }
  return false;
}

std::string FirstDifference(const std::string& expected, const std::string& got) {
  const std::vector<std::string> want = Lines(expected), have = Lines(got);
  // Runs to the longer length, so a missing or extra last line shows "(end of transcript)" on one
  // side.
  for (size_t i = 0; i < want.size() || i < have.size(); ++i) {
    if (i < want.size() && i < have.size() && want[i] == have[i]) continue;
    return "line " + std::to_string(i + 1) + ": expected " + Shown(want, i) + ", got " + Shown(have, i);
  }
  return "";
}

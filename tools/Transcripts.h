#pragma once
// The expected transcripts of scenario tests: the line log a headless run
// writes (--log), one "display| text" line per line left on a display, and
// the comparison that names the first line where a run went another way.
#include <string>

// Why `text` cannot be a text file (a NUL byte, or control characters other
// than tab, CR, LF, form feed and escape in it), or empty when it can.
std::string BinaryTextProblem(const std::string& text);

// True when `text` looks like a text dump (--dump: "=== main ===" section
// headers and bare lines) rather than a line log.
bool LooksLikeTextDump(const std::string& text);

// The first line where `got` differs from `expected`, as
// "line N: expected \"...\", got \"...\"" (a missing line reads "(end of
// transcript)"); empty when they are equal. CR before LF is ignored in the
// expected text, so a file saved with Windows line ends still matches.
std::string FirstDifference(const std::string& expected, const std::string& got);

#include "platform/FloatChars.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

std::from_chars_result FromCharsFloatByStrtof(const char* first, const char* last, float& value) {
  // A number longer than this is cut there: no scenario writes one.
  char copy[128];
  size_t n = 0;
  while (first + n < last && n + 1 < sizeof copy && first[n] != '\0') {
    copy[n] = first[n];
    ++n;
  }
  copy[n] = '\0';
  if (n == 0 || copy[0] == '+' || std::strchr(" \t\n\v\f\r", copy[0]))
    return {first, std::errc::invalid_argument};
  // "0x..." is the number 0 followed by 'x', as from_chars reads it.
  const size_t digits = copy[0] == '-' ? 1 : 0;
  if (copy[digits] == '0' && (copy[digits + 1] == 'x' || copy[digits + 1] == 'X')) copy[digits + 1] = '\0';
  char* end = nullptr;
  errno = 0;
  const float parsed = std::strtof(copy, &end);
  if (end == copy) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {first + (end - copy), std::errc::result_out_of_range};
  value = parsed;
  return {first + (end - copy), std::errc()};
}

#pragma once
// std::from_chars for a float in the C locale. The browser build's standard
// library has only the integer forms; there the number's characters go
// through strtof (the browser's C library has only the C locale), keeping
// from_chars's rules: no leading white space or '+', no hexadecimal form.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

inline std::from_chars_result FromCharsFloat(const char* first, const char* last, float& value) {
#if defined(__EMSCRIPTEN__)
  char copy[128];
  size_t n = 0;
  while (first + n < last && n + 1 < sizeof copy && first[n] != '\0') {
    copy[n] = first[n];
    ++n;
  }
  copy[n] = '\0';
  if (n == 0 || copy[0] == '+' || std::strchr(" \t\n\v\f\r", copy[0])) return {first, std::errc::invalid_argument};
  const size_t digits = copy[0] == '-' ? 1 : 0;
  if (copy[digits] == '0' && (copy[digits + 1] == 'x' || copy[digits + 1] == 'X')) copy[digits + 1] = '\0';
  char* end = nullptr;
  errno = 0;
  const float parsed = std::strtof(copy, &end);
  if (end == copy) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {first + (end - copy), std::errc::result_out_of_range};
  value = parsed;
  return {first + (end - copy), std::errc()};
#else
  return std::from_chars(first, last, value, std::chars_format::general);
#endif
}

#pragma once
// std::from_chars for a float in the C locale. The browser build's standard
// library has only the integer forms; there the number's characters go
// through strtof (FromCharsFloatByStrtof; the browser's C library has only
// the C locale), keeping from_chars's rules: no leading white space or '+',
// no hexadecimal form.
#include <charconv>

std::from_chars_result FromCharsFloatByStrtof(const char* first, const char* last, float& value);

inline std::from_chars_result FromCharsFloat(const char* first, const char* last, float& value) {
#if defined(__EMSCRIPTEN__)
  return FromCharsFloatByStrtof(first, last, value);
#else
  return std::from_chars(first, last, value, std::chars_format::general);
#endif
}

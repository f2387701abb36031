/*
 * Checks that FromCharsFloatByStrtof agrees with std::from_chars in general format on where it
 * stops, its error code and its value, over inputs that include hex, infinity, NaN, overflow,
 * signs, spaces and empty text.
 */
#include "platform/FloatChars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The browser build's reading agrees with std::from_chars: where it stops,
// whether it fails, and the value.
TEST(FloatChars, TheStrtofFormReadsAsFromCharsDoes) {
  const char* cases[] = {"1.5", "-2.25e3", "0", "-0", "3.", ".5", "1e-3x", "12abc", "7 8",
                         "0x1p3", "-0x10", "inf", "-nan", "1e999", "+1", " 1", "-", "", "e5", "abc"};
  for (const char* text : cases) {
    const char* end = text + std::strlen(text);
    // Both start at the same value, -7, before each read.
    float expected = -7, got = -7;
    const auto want = std::from_chars(text, end, expected, std::chars_format::general);
    const auto have = FromCharsFloatByStrtof(text, end, got);
    EXPECT_EQ(have.ptr - text, want.ptr - text) << '"' << text << '"';
    EXPECT_EQ(have.ec, want.ec) << '"' << text << '"';
    // The value is compared only on success, and never for NaN, where expected == expected is
    // false.
    if (want.ec == std::errc() && expected == expected) {
      EXPECT_EQ(got, expected) << '"' << text << '"';
    }
  }
}

}  // namespace

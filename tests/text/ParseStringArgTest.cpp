/*
 * Checks that ParseStringArg skips leading blanks, copies one word into the buffer and moves the
 * cursor past it, returning 1. It returns 0 and writes an error line to the output when a
 * parameter is missing or the word does not fit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text/Output.h"

namespace {

TEST(ParseStringArg, CopiesOneWord) {
  const struct {
    std::string text;
    const char* word;
    size_t rest;  // characters left after the cursor
  } cases[] = {
      {"  hello world", "hello", 6},
      {"   ", "", 0},
      {"abc\ndef", "abc", 4},
      {"", "", 0},
      {std::string(5000, ' ') + "x", "", 5000 - 4096 + 1},
      {std::string(10, ' ') + std::string(4200, 'w'), nullptr, 4200 - (4096 - 10)},
  };
  for (const auto& c : cases) {
    // Large enough that only the 4096-character scan limit cuts words in these cases.
    char out[8192];
    const char* cursor = c.text.c_str();
    EXPECT_EQ(ParseStringArg(&cursor, out, sizeof(out)), 1);
    if (c.word) {
      EXPECT_STREQ(out, c.word);
    } else {
      // Ten blanks plus 4086 letters fill the 4096 characters scanned, so 114 letters remain after
      // the cursor.
      EXPECT_EQ(std::string(out), std::string(4096 - 10, 'w'));
    }
    EXPECT_EQ(std::strlen(cursor), c.rest) << c.text.substr(0, 20);
  }
}

TEST(ParseStringArg, ReportsMissingParamsAndLongWords) {
  std::string captured;
  // Error lines go to this string until the capture is cleared below.
  SetOutputCapture(&captured);
  // Six bytes hold five characters and the terminator, hence the limit of 5 in the message.
  char out[6];
  const char* cursor = nullptr;
  EXPECT_EQ(ParseStringArg(&cursor, out, sizeof(out)), 0);
  EXPECT_EQ(ParseStringArg(nullptr, out, sizeof(out)), 0);
  const char* text = " toolongword next";
  cursor = text;
  // A null buffer counts as a missing parameter, and the cursor stays at the start of the text.
  EXPECT_EQ(ParseStringArg(&cursor, nullptr, 0), 0);
  EXPECT_EQ(ParseStringArg(&cursor, out, sizeof(out)), 0);
  EXPECT_STREQ(out, "toolo");
  EXPECT_STREQ(cursor, " next");  // the rest of the word is not taken as the next one
  EXPECT_EQ(ParseStringArg(&cursor, out, sizeof(out)), 1);
  EXPECT_STREQ(out, "next");
  SetOutputCapture(nullptr);
  EXPECT_EQ(captured,
            "ERROR (ParseStringArg): Missing param(s)\n"
            "ERROR (ParseStringArg): Missing param(s)\n"
            "ERROR (ParseStringArg): Missing param(s)\n"
            "ERROR (ParseStringArg): Word longer than 5 characters\n");
}

}  // namespace

// The strip tool's rules, its directory form, its refusal to write over its
// source, and DFStrip.cfg.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <string>

#include "ScratchDirTest.h"
#include "data/DataFileReader.h"
#include "data/DataFileStrip.h"
#include "platform/Files.h"
#include "text/Output.h"

namespace {
// The CR LF and LF cases both come out with LF endings, a last line without an end stays without
// one, and lines holding only spaces are kept because only empty lines count as blank.
TEST(StripText, DropsCommentsAndBlankLinesAndEndsLinesWithALineFeed) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  const Case cases[] = {
      {"CR LF file", "A\r\n# comment\r\n/* block\r\ninside\r\n*/ end\r\nB\r\n", "A\nB\n"},
      {"blank lines", "A\r\n\r\n\r\nB\r\n", "A\nB\n"},
      {"LF file with blank lines", "\n\nA\n\n\nB\n", "A\nB\n"},
      {"last line without an end", "A\r\nB", "A\nB"},
      {"spaces only are kept", "A\r\n   \r\nB\r\n", "A\n   \nB\n"},
      // Comments are told by the line's first characters, not its first word.
      {"# in the first column", "#x\n# y\nA\n", "A\n"},
      {"indented # is text", "  #kept\nA\n", "  #kept\nA\n"},
      {"indented /* opens no block", "  /* x\nA\n", "  /* x\nA\n"},
      {"/* joined to text opens a block", "/*text\nhidden\n*/\nA\n", "A\n"},
      {"*/ joined to text closes it", "/*\nhidden\n*/end\nA\n", "A\n"},
      {"block on one line", "/*x*/\nhidden\n*/\nA\n", "A\n"},
      {"*/ outside a block is text", "*/\nA\n", "*/\nA\n"},
      // Where the reader ends a block the strip ends it too.
      {"indented word */ closes", "/* a\n  */\nA\n", "A\n"},
      {"indented */x does not", "/*\n  */x\nhidden\n*/\nA\n", "A\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripText(c.in), c.out) << c.what;
}

// The keywords the reader finds in a file with comments in and out of the
// first column.
std::string ReaderKeywords(const std::string& text) {
  DataFileReader reader;
  reader.OpenText(text);
  std::string keywords;
  // NextKeyword returns null at the end of the text; empty keywords are left out of the result,
  // and SkipLine moves past the rest of the line before the next keyword is read.
  while (const char* keyword = reader.NextKeyword()) {
    if (*keyword) keywords += std::string(keyword) + " ";
    reader.SkipLine();
  }
  return keywords;
}

TEST(StripText, TheReaderFindsTheSameKeywordsAfterStripping) {
  const std::string source =
      "/* a\nKEY1 1\n*/\n#x\n  # indented comment\nKEY2 2\n"
      "  /* indented block\nKEY3 3\n*/\nKEY4 4\n/* b\n  */\nKEY5 5\n";
  const std::string stripped = StripText(source);
  EXPECT_EQ(stripped, "  # indented comment\nKEY2 2\n  /* indented block\nKEY3 3\n*/\nKEY4 4\nKEY5 5\n");
  // The reader itself passes over KEY1 and KEY3, so keeping KEY3 in the stripped text does not
  // change what it reads.
  EXPECT_EQ(ReaderKeywords(source), "KEY2 KEY4 KEY5 ");
  EXPECT_EQ(ReaderKeywords(stripped), ReaderKeywords(source));
}

using StripFiles = ScratchDirTest;

// Only names ending in lower-case .dat are stripped; out lists every name seen, the return of 1
// means success and processed counts the files written. The 100000-character line checks that a
// long line is copied whole.
TEST_F(StripFiles, DirectoriesStripOnlyDatFilesAndLongLinesStayWhole) {
  AMakeDir("src");
  AMakeDir("dst");
  const std::string longLine(100000, 'x');
  AWriteFileAtomic("src\\x.dat", "# c\r\n" + longLine + "\r\n");
  AWriteFileAtomic("src\\y.txt", "# c\n");
  AWriteFileAtomic("src\\z.DAT", "# c\n");
  int processed = 0;
  ASSERT_EQ(StripTextFileDir("src", "dst", &processed), 1);
  EXPECT_EQ(processed, 1);
  EXPECT_EQ(out, "x.dat\ny.txt\nz.DAT\n");
  EXPECT_EQ(Read("dst\\x.dat"), longLine + "\n");
  EXPECT_FALSE(AFileExists("dst\\y.txt"));
  EXPECT_FALSE(AFileExists("dst\\z.DAT"));

  out.clear();
  // A missing source directory returns 0 and prints an error naming it.
  EXPECT_EQ(StripTextFileDir("nowhere", "dst", &processed), 0);
  EXPECT_EQ(out, "ERROR (StripTextFileDir): Directory does not exist: nowhere\n");
}

TEST_F(StripFiles, TheSourceIsNeverWritten) {
  AMakeDir("src");
  const std::string text = "# keep me\r\nA\r\n";
  AWriteFileAtomic("src\\a.dat", text);
  // The same-file check sees through the ./ and .. segments, so this is refused without touching
  // the source.
  EXPECT_EQ(StripTextFile("src\\a.dat", ".\\src\\..\\src\\a.dat"), 0);
  EXPECT_EQ(out, "ERROR (StripTextFile): Source and destination are the same file: src\\a.dat\n");
  int processed = 0;
  // The directory form refuses a destination that resolves to the source directory too.
  EXPECT_EQ(StripTextFileDir("src", "./src", &processed), 0);
  EXPECT_EQ(Read("src\\a.dat"), text);
  out.clear();
  EXPECT_EQ(StripTextFile("src\\missing.dat", "out.dat"), 0);
  EXPECT_EQ(out, "ERROR (StripTextFile): Could not open file: src\\missing.dat\n");
}

// korva-tool strip SRC DST, run in the test's directory.
std::string RunStripTool(const std::string& args, int* status) {
  std::string out;
  // 2>&1 folds the tool's error stream into what is read, so error messages are compared along
  // with normal output.
  FILE* p = popen((std::string(KORVA_TOOL) + " strip " + args + " 2>&1").c_str(), "r");
  // If popen fails, an empty string is returned and status keeps its old value.
  if (!p) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  *status = pclose(p);
  return out;
}

// The tool takes / separators as well as \. A directory prints each name and a count, a single
// file prints Done. The tool itself refuses a directory pair that is the same with a nonzero
// status, while a file aimed at its own directory is refused by StripTextFile's check.
TEST_F(StripFiles, TheCommandLineToolStripsFilesAndDirectories) {
  AMakeDir("src");
  AMakeDir("dst");
  AWriteFileAtomic("src\\a.dat", "# c\r\nA\r\n");
  AWriteFileAtomic("src\\b.txt", "# c\r\n");
  int status = 0;
  EXPECT_EQ(RunStripTool("src dst", &status), "a.dat\nb.txt\nDone (1 processed)\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Read("dst\\a.dat"), "A\n");
  EXPECT_EQ(RunStripTool("src/a.dat one.dat", &status), "Done\n");
  EXPECT_EQ(Read("one.dat"), "A\n");
  EXPECT_EQ(RunStripTool("src ./src/../src", &status), "ERROR (strip): Source and destination may not be the same: src\n");
  EXPECT_NE(status, 0);
  EXPECT_EQ(RunStripTool("src/a.dat ./src", &status),
            "ERROR (StripTextFile): Source and destination are the same file: src/a.dat\n");
  EXPECT_EQ(Read("src\\a.dat"), "# c\r\nA\r\n");
  EXPECT_EQ(RunStripTool("nothing dst", &status), "ERROR (strip): Source does not exist: nothing\n");
}

// The first line is a header and # lines are comments; keys other than SDIR and DDIR are ignored.
// SDIR's ten leading spaces lose eight, and DDIR's 600 characters are cut to 511.
TEST(DFStripConfig, ValuesLoseUpToEightLeadingSpacesAndAreBounded) {
  DFStripConfig config;
  ReadDFStripConfigText(config, "QUORVELLIAN914 DATA V1\n# where\nSDIR:          My Scenario\nDDIR: " +
                                    std::string(600, 'd') + "\nOTHER: x\n");
  EXPECT_EQ(config.sourceDir, "  My Scenario");  // ten spaces, eight removed
  EXPECT_EQ(config.destDir, std::string(511, 'd'));
  // A later read overwrites sourceDir with the value it finds.
  ReadDFStripConfigText(config, "SDIR: later\n");
  EXPECT_EQ(config.sourceDir, "later");
}
}  // namespace

// The format reference in docs/ is the one korva-tool prints from the
// loaders' keyword tables.
#include <gtest/gtest.h>

#include <string>

#include "ToolRun.h"

using namespace tooltest;

// The reference is compared byte for byte with docs/format-reference.md, found beside the test
// data directory. RunTool merges standard error into the output, so any warning the tool printed
// would also make the copy differ.
TEST(FormatReference, TheDocsCopyIsCurrent) {
  const ToolResult r = RunTool("reference --markdown");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string docs = ReadAll(fs::path(KORVA_TEST_DATA).parent_path() / "docs" / "format-reference.md");
  // EXPECT_TRUE on == prints only this message on failure rather than both long texts. The message
  // gives the command that rewrites the file.
  EXPECT_TRUE(docs == r.out) << "docs/format-reference.md is stale; write it anew with\n"
                                "  korva-tool reference --markdown > docs/format-reference.md";
}

TEST(FormatReference, NamesEveryFileKeywordAndScriptCommand) {
  const ToolResult text = RunTool("reference");
  ASSERT_EQ(text.status, 0);
  // Each piece must appear as written, newlines and indentation included, so the plain layout is
  // checked as well as the names.
  for (const char* expected : {"MAPSET.dat: map sections (M:)\n  M: <id> [<file>] ; <x> <y> [<facing>]\n",
                               "\ntriglist<n>.dat: triggers\n", "  ONCE (no values)\n", "<set>TILESET.dat: tiles\n",
                               "objdefs.dat: ", "save.dat", "Script commands",
                               "  NOOP 1 (any)\n      does nothing\n", "  Test 186 "})
    EXPECT_NE(text.out.find(expected), std::string::npos) << expected;
  // An unknown option ends with status 2.
  EXPECT_EQ(RunTool("reference --bogus").status, 2);
}

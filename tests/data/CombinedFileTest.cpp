// Combined files: the format byte for byte, unpacking bad files safely,
// packing a directory that holds its own destination, replacing a combined
// file only when the new one is complete, the batch forms and comparisons.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ScratchDirTest.h"
#include "data/CombinedFile.h"
#include "platform/Files.h"
#include "text/Output.h"

namespace {
using namespace std::string_literals;

// Scratch-directory fixture with helpers that build combined-file bytes by hand: Size gives a
// 32-bit count low byte first, and Member gives a name, its NUL, that count and the data.
class CombinedFileTest : public ScratchDirTest {
 protected:
  // Writes through AWriteFileAtomic and records a fatal failure when that write fails.
  static void Put(const std::string& path, const std::string& bytes) { ASSERT_TRUE(AWriteFileAtomic(path, bytes)); }
  static std::string Size(uint32_t n) {
    return std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
  }
  static std::string Member(const std::string& name, const std::string& data) {
    return name + '\0' + Size(uint32_t(data.size())) + data;
  }
};

// Every packed file these tests expect starts with these bytes, and the members follow directly
// with no count in front.
const std::string Header = "QUORVELLIAN914 CF1\0"s;

TEST_F(CombinedFileTest, PacksPlainFilesInListingOrderByteForByte) {
  AMakeDir("src");
  AMakeDir("src\\sub");
  Put("src\\b", "");
  Put("src\\a.txt", "abc");
  Put("src\\sub\\inner.dat", "left out");
  // Members appear in name order ("a.txt" before "b"), the empty file gets a zero size, and the
  // file in the subdirectory is not packed.
  ASSERT_EQ(CFCombineDirFiles("src", "out.cf"), 1);
  EXPECT_EQ(Read("out.cf"), Header + "a.txt\0\x03\0\0\0abc"s + "b\0\0\0\0\0"s);
  EXPECT_EQ(Header.size(), 19u);

  // Unpacking creates the missing directory and the two files, nothing else.
  ASSERT_EQ(CFUncombineDirFiles("out.cf", "back"), 1);
  EXPECT_EQ(CompareDirs("src", "back"), CFSame);
  EXPECT_FALSE(ADirExists("back\\sub"));
  EXPECT_EQ(out, "");

  // A directory without files makes no combined file; only a header makes no directory.
  AMakeDir("empty");
  // An empty source still reports success.
  ASSERT_EQ(CFCombineDirFiles("empty", "empty.cf"), 1);
  EXPECT_FALSE(AFileExists("empty.cf"));
  Put("header.cf", Header);
  ASSERT_EQ(CFUncombineDirFiles("header.cf", "none"), 1);
  EXPECT_FALSE(ADirExists("none"));
}

TEST_F(CombinedFileTest, BadCombinedFilesFailWithTheirLineAndWriteNothingOutside) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  // The cases cover a header without its NUL, an empty or unterminated name, a size cut to 2 of 4
  // bytes, data shorter than its size, names that climb out, are absolute or carry a drive, and a
  // 300-character name.
  const std::vector<Case> cases = {
      {"empty", "", "ERROR (CFUncombineDirFiles): Missing header in bad.cf"},
      {"no NUL after the header", "QUORVELLIAN914 CF1", "ERROR (CFUncombineDirFiles): Missing header in bad.cf"},
      {"empty name", Header + '\0', "ERROR (CFUncombineDirFiles): Missing internal file name in bad.cf"},
      {"short size", Header + "a\0\x01\x02"s, "ERROR (CFUncombineDirFiles): Could not read size of file: dest\\a (from bad.cf)"},
      {"name without NUL", Header + "abc", "ERROR (CFUncombineDirFiles): Could not read size of file: dest\\abc (from bad.cf)"},
      {"short data", Header + "a\0"s + Size(10) + "abc",
       "ERROR (CFUncombineDirFiles): File dest\\a ends early (3 of 10 bytes) in bad.cf"},
      {"parent", Header + Member("..", "x"), "ERROR (CFUncombineDirFiles): Invalid internal file name in bad.cf"},
      {"escape", Header + Member("../evil", "x"), "ERROR (CFUncombineDirFiles): Invalid internal file name in bad.cf"},
      {"backslash", Header + Member("..\\evil", "x"), "ERROR (CFUncombineDirFiles): Invalid internal file name in bad.cf"},
      {"absolute", Header + Member("/tmp/evil", "x"), "ERROR (CFUncombineDirFiles): Invalid internal file name in bad.cf"},
      {"drive", Header + Member("C:evil", "x"), "ERROR (CFUncombineDirFiles): Invalid internal file name in bad.cf"},
      {"long name", Header + Member(std::string(300, 'n'), "x"),
       "ERROR (CFUncombineDirFiles): Internal file name too long in bad.cf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("bad.cf", c.bytes);
    out.clear();
    // Each case must fail with exactly one line and leave only bad.cf in the scratch directory;
    // dest is deleted afterwards so the cases stay independent.
    EXPECT_EQ(CFUncombineDirFiles("bad.cf", "dest"), 0);
    EXPECT_EQ(out, c.message + "\n");
    std::vector<std::string> names;
    AListDir(".", names);
    EXPECT_EQ(names, (std::vector<std::string>{"bad.cf"})) << "nothing of the member is written";
    ADeleteDir("dest");
  }
  out.clear();
  EXPECT_EQ(CFUncombineDirFiles("missing.cf", "dest"), 0);
  EXPECT_EQ(out, "ERROR (CFUncombineDirFiles): Could not open file: missing.cf\n");
}

TEST_F(CombinedFileTest, UnpackingOverwritesMembersAndNeverFollowsALink) {
  AMakeDir("dest");
  Put("dest\\keep", "other");
  Put("dest\\a", "old contents");
  Put("good.cf", Header + Member("a", "new"));
  // Unpacking into an existing directory replaces a member's file and leaves the other files there
  // alone.
  ASSERT_EQ(CFUncombineDirFiles("good.cf", "dest"), 1);
  EXPECT_EQ(Read("dest\\a"), "new");
  EXPECT_EQ(Read("dest\\keep"), "other");

  Put("outside", "precious");
  // The POSIX calls need '/' where the A-functions take '\' for the same entry. dest/b points
  // outside the directory, and unpacking a member named b must fail rather than write through the
  // link.
  ASSERT_EQ(symlink((dir_ + "/outside").c_str(), "dest/b"), 0);
  Put("link.cf", Header + Member("b", "overwritten"));
  EXPECT_EQ(CFUncombineDirFiles("link.cf", "dest"), 0);
  EXPECT_EQ(Read("outside"), "precious");
}

TEST_F(CombinedFileTest, ADestinationInsideTheSourceIsNotPackedIntoItself) {
  AMakeDir("save");
  Put("save\\pc.dat", "player");
  Put("save\\save.cf", "an older combined file");  // listed between the two others
  Put("save\\z.dat", "zzz");
  ASSERT_EQ(CFCombineDirFiles("save", "save\\save.cf"), 1);
  // The older save.cf inside the source is skipped, so the result holds only pc.dat and z.dat, and
  // the Replace form gives the same bytes.
  EXPECT_EQ(Read("save\\save.cf"), Header + Member("pc.dat", "player") + Member("z.dat", "zzz"));
  ASSERT_EQ(CFCombineDirFilesReplace("save", "save\\save.cf"), 1);
  EXPECT_EQ(Read("save\\save.cf"), Header + Member("pc.dat", "player") + Member("z.dat", "zzz"));
}

TEST_F(CombinedFileTest, ReplacingKeepsThePreviousFileUntilTheNewOneIsComplete) {
  AMakeDir("save");
  Put("save\\a.dat", "first");
  Put("named.cf", "previous save");
  // A member that cannot be read, listed after one that was packed.
  ASSERT_EQ(symlink("nowhere", "save/zz"), 0);
  EXPECT_EQ(CFCombineDirFilesReplace("save", "named.cf"), 0);
  EXPECT_EQ(out, "ERROR (CFCombineDirFiles): Could not get size of file: save\\zz\n");
  // The failed replace leaves named.cf as it was.
  EXPECT_EQ(Read("named.cf"), "previous save");
  std::vector<std::string> names;
  AListDir(".", names);
  EXPECT_EQ(names, (std::vector<std::string>{"named.cf", "save"})) << "no temporary file is left";

  ASSERT_EQ(unlink("save/zz"), 0);
  // A name that could not be unpacked again fails the pack the same way.
  Put("save\\b:c", "colon");
  out.clear();
  EXPECT_EQ(CFCombineDirFilesReplace("save", "named.cf"), 0);
  EXPECT_EQ(out, "ERROR (CFCombineDirFiles): Invalid file name: save\\b:c\n");
  EXPECT_EQ(Read("named.cf"), "previous save");
  ADeleteFile("save\\b:c");
  ASSERT_EQ(CFCombineDirFilesReplace("save", "named.cf"), 1);
  EXPECT_EQ(Read("named.cf"), Header + Member("a.dat", "first"));
  // AListDir refills names, so two entries mean no temporary file remains after a successful
  // replace.
  AListDir(".", names);
  EXPECT_EQ(names.size(), 2u);
}

TEST_F(CombinedFileTest, BatchFormsVerifyAndUnpackEverySubdirectory) {
  AMakeDir("Save");
  AMakeDir("Save\\Default1");
  AMakeDir("Save\\hero");
  Put("Save\\Default1\\pc.dat", "one");
  Put("Save\\hero\\pc.dat", "two");
  Put("Save\\hero\\map1.dat", "map");
  // Leftovers of interrupted saves are never packed into a combined save.
  Put("Save\\Default1\\.korva-write-x1Y2z3", "half");
  Put("Save\\Default1\\.stage-0badf00d-pc.dat", "never committed");
  AMakeDir("Save\\.stage-hero");
  Put("Save\\.stage-hero\\pc.dat", "a named save being built");
  AMakeDir("cf");
  // Each subdirectory becomes cf\<name>.cf, and entries starting with a dot, files or directories,
  // are left out.
  ASSERT_EQ(CFCombineAllSubDirs("Save", "cf"), 1);
  EXPECT_EQ(Read("cf\\Default1.cf"), Header + Member("pc.dat", "one"));
  EXPECT_FALSE(AFileExists("cf\\.stage-hero.cf"));
  // Verifying unpacks each combined file into cf\_TMP_<name>, compares it with the source
  // directory and removes it when they match.
  EXPECT_EQ(CFVerifyAllSubDirs("Save", "cf"), CFSame);
  EXPECT_FALSE(ADirExists("cf\\_TMP_hero"));

  // A difference stops the verification and keeps its unpacked directory.
  Put("Save\\hero\\map1.dat", "changed");
  EXPECT_EQ(CFVerifyAllSubDirs("Save", "cf"), CFDiffer);
  EXPECT_TRUE(ADirExists("cf\\_TMP_hero"));

  // Only ".cf" files (exactly so) are unpacked, each into a directory of its name.
  Put("cf\\other.CF", Header + Member("x", "y"));
  // The destination directory must already exist.
  ASSERT_EQ(CFUncombineAllSubDirs("cf", "restored"), 0) << "restored does not exist yet";
  AMakeDir("restored");
  ASSERT_EQ(CFUncombineAllSubDirs("cf", "restored"), 1);
  EXPECT_EQ(Read("restored\\hero\\map1.dat"), "map");
  EXPECT_EQ(Read("restored\\Default1\\pc.dat"), "one");
  // other.CF is skipped because only the lower-case extension counts.
  EXPECT_FALSE(ADirExists("restored\\other"));

  out.clear();
  // A missing source directory fails each batch form with its own message.
  EXPECT_EQ(CFCombineAllSubDirs("nothing", "cf"), 0);
  EXPECT_EQ(CFVerifyAllSubDirs("nothing", "cf"), 0);
  EXPECT_EQ(CFUncombineAllSubDirs("nothing", "cf"), 0);
  EXPECT_EQ(out,
            "ERROR (CFCombineAllSubDirs): Directory does not exist: nothing\n"
            "ERROR (CFVerifyAllSubDirs): Directory does not exist: nothing\n"
            "ERROR (CFUncombineAllSubDirs): Directory does not exist: nothing\n");
}

TEST_F(CombinedFileTest, FilesAndDirectoriesCompare) {
  Put("e1", "");
  Put("e2", "");
  Put("x", "abcd");
  Put("y", "abce");
  Put("long1", std::string(5000, 'q'));
  Put("long2", std::string(4999, 'q') + "r");
  // Empty files are the same. Files of equal size that differ in one byte, or files of different
  // sizes, differ, and so do two files that differ only at the last of 5000 bytes.
  EXPECT_EQ(CcmpareFiles("e1", "e2"), CFSame);
  EXPECT_EQ(CcmpareFiles("x", "y"), CFDiffer);
  EXPECT_EQ(CcmpareFiles("x", "e1"), CFDiffer);
  EXPECT_EQ(CcmpareFiles("long1", "long2"), CFDiffer);
  EXPECT_EQ(CcmpareFiles("long1", "long1"), CFSame);
  // A missing file is an error, returning 0 rather than CFDiffer.
  EXPECT_EQ(CcmpareFiles("x", "missing"), 0);
  EXPECT_EQ(out, "ERROR (CcmpareFiles): Could not get size of file: missing\n");

  AMakeDir("a");
  AMakeDir("b");
  AMakeDir("a\\sub");  // subdirectories are not compared
  Put("a\\f", "same");
  Put("b\\f", "same");
  // Only files are compared, so a's extra subdirectory does not matter.
  EXPECT_EQ(CompareDirs("a", "b"), CFSame);
  Put("b\\extra", "");
  // An extra file makes the directories differ, whichever side holds it.
  EXPECT_EQ(CompareDirs("a", "b"), CFDiffer);
  EXPECT_EQ(CompareDirs("b", "a"), CFDiffer);
  out.clear();
  EXPECT_EQ(CompareDirs("a", "nowhere"), CFDiffer) << "a's file is missing there";
  // Only a missing first directory is an error; a missing second one just lacks a's file.
  EXPECT_EQ(CompareDirs("nowhere", "a"), 0);
  EXPECT_EQ(out, "ERROR (CompareDirs): Directory does not exist: nowhere\n");
}
}  // namespace

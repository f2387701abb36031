// Saves that change in one step: the transaction, its manifest, recovery of
// interrupted saves (driven by the file layer's fault injection at every
// step), whole-directory swaps.
#include "platform/SaveTransaction.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace {
using Files = std::map<std::string, std::string>;

// Eight lower-case hex digits padded with zeros, the form CRCs take in the manifest text; 9 bytes
// leave room for the terminating null.
std::string Hex(uint32_t crc) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", crc);
  return text;
}

// Each case runs in a fresh temporary directory that is made the working directory, with an empty
// save\Default1 inside it. Paths use backslashes, as the file layer takes them.
class SaveDirTest : public testing::Test {
 protected:
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    // The old working directory is kept so TearDown can return to it before deleting the temporary
    // tree.
    old_ = buf;
    std::string pattern = testing::TempDir() + "korva_savetx_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ASSERT_EQ(chdir(root_.c_str()), 0);
    ASSERT_TRUE(AMakeDir("save"));
    ASSERT_TRUE(AMakeDir("save\\Default1"));
  }
  void TearDown() override {
    // Fault injection is switched off first, so a fault left armed cannot make the cleanup steps
    // fail.
    SetFileFault(0, FileFault::FailOne);
    ASSERT_EQ(chdir(old_.c_str()), 0);
    ADeleteDir(root_);
  }

  // Every entry of a directory with its content ("<dir>/" for directories).
  static Files Snapshot(const std::string& dir) {
    // Directories are keyed with a trailing slash and empty content. An entry that is neither a
    // directory nor a readable file is left out.
    Files out;
    std::vector<std::string> names;
    AListDir(dir, names);
    for (const std::string& n : names) {
      std::string text;
      if (ADirExists(dir + "\\" + n)) out[n + "/"] = "";
      else if (AReadFile(dir + "\\" + n, text)) out[n] = text;
    }
    return out;
  }
  // Replaces the directory with exactly the given files, so each loop round starts from the same
  // save.
  static void Restore(const std::string& dir, const Files& files) {
    if (ADirExists(dir)) {
      ASSERT_TRUE(ADeleteDir(dir));
    }
    ASSERT_TRUE(AMakeDir(dir));
    for (const auto& [name, text] : files) ASSERT_TRUE(AWriteFileAtomic(dir + "\\" + name, text));
  }
  // Returns false at the first refused Put without committing. An uncommitted transaction leaves
  // the directory as it was.
  static bool Save(const Files& put, const std::vector<std::string>& remove = {}) {
    SaveTransaction save("save\\Default1");
    for (const auto& [name, text] : put)
      if (!save.Put(name, text)) return false;
    for (const std::string& name : remove) save.Remove(name);
    return save.Commit();
  }

  std::string old_, root_;
};

TEST_F(SaveDirTest, CommitReplacesRemovesAndListsEveryFile) {
  // Manifest entries are sorted by name, so party.dat comes first and pc.dat, 4 bytes long,
  // second.
  ASSERT_TRUE(Save({{"pc.dat", "one\n"}, {"party.dat", "two\n"}}));
  SaveManifest m;
  ASSERT_TRUE(ReadSaveManifest("save\\Default1", m));
  ASSERT_EQ(m.files.size(), 2u);
  EXPECT_EQ(m.files[1].name, "pc.dat");
  EXPECT_EQ(m.files[1].size, 4u);
  EXPECT_EQ(m.files[1].crc, SaveDataCrc("one\n"));

  // Replaces pc.dat, adds map1.dat and removes party.dat.
  ASSERT_TRUE(Save({{"pc.dat", "three\n"}, {"map1.dat", "four\n"}}, {"party.dat"}));
  Files expected{{"map1.dat", "four\n"}, {"pc.dat", "three\n"}};
  Files now = Snapshot("save\\Default1");
  std::string manifest = now["manifest.dat"];
  now.erase("manifest.dat");
  EXPECT_EQ(now, expected);  // no staged file is left
  // A header line, a blank line, one FILE line per file giving size, hex CRC and name in name
  // order, then a REMOVED line for each removed file.
  EXPECT_EQ(manifest, "QUORVELLIAN914 DATA V1\n\nFILE: 5 " + Hex(SaveDataCrc("four\n")) + " map1.dat\nFILE: 6 " +
                          Hex(SaveDataCrc("three\n")) + " pc.dat\nREMOVED: party.dat\n");
  std::vector<SaveFileProblem> problems;
  // 1 means every listed file matches its size and CRC.
  EXPECT_EQ(CheckSaveManifest("save\\Default1", problems), 1);

  // The same files saved again give the same manifest.
  ASSERT_TRUE(Save({{"pc.dat", "three\n"}}));
  // It is saved twice before the capture, so both compared manifests follow a save that changed
  // nothing.
  ASSERT_TRUE(Save({{"pc.dat", "three\n"}}));
  std::string again = Snapshot("save\\Default1")["manifest.dat"];
  ASSERT_TRUE(Save({{"pc.dat", "three\n"}}));
  EXPECT_EQ(Snapshot("save\\Default1")["manifest.dat"], again);
}

TEST_F(SaveDirTest, AbandonedOrRefusedTransactionsLeaveTheSaveAsItWas) {
  ASSERT_TRUE(Save({{"pc.dat", "one\n"}}));
  const Files before = Snapshot("save\\Default1");
  {
    SaveTransaction save("save\\Default1");
    ASSERT_TRUE(save.Put("pc.dat", "two\n"));
    // Remove after Put drops the staged put.
    save.Remove("pc.dat");  // dropped again before the commit
    ASSERT_TRUE(save.Put("map1.dat", "x\n"));
  }  // never committed
  // Leaving scope without Commit leaves the directory untouched, with no staged files left.
  EXPECT_EQ(Snapshot("save\\Default1"), before);
  // Put refuses names with a parent reference, a path separator or a drive prefix, the staging and
  // temporary prefixes, the manifest's own name, and the empty name. A transaction with a refused
  // Put does not commit.
  for (const char* bad : {"..\\x", "a/b", ".stage-1-x", ".korva-write-1", "manifest.dat", "", "c:x"}) {
    SaveTransaction save("save\\Default1");
    EXPECT_FALSE(save.Put(bad, "x")) << bad;
    EXPECT_FALSE(save.Commit()) << bad;
  }
  EXPECT_EQ(Snapshot("save\\Default1"), before);
}

TEST_F(SaveDirTest, ASaveWithoutManifestKeepsItsFilesInTheFirstManifest) {
  ASSERT_TRUE(AWriteFileAtomic("save\\Default1\\map2.dat", "old map\n"));
  ASSERT_TRUE(AWriteFileAtomic("save\\Default1\\pc.dat", "old pc\n"));
  std::vector<SaveFileProblem> problems;
  // -1 means there is no manifest, so nothing is checked.
  EXPECT_EQ(CheckSaveManifest("save\\Default1", problems), -1);  // nothing to compare
  ASSERT_TRUE(Save({{"pc.dat", "new pc\n"}}));
  SaveManifest m;
  ASSERT_TRUE(ReadSaveManifest("save\\Default1", m));
  // Files the save did not touch are listed with the CRC of their content on disk.
  ASSERT_TRUE(m.Find("map2.dat"));
  EXPECT_EQ(m.Find("map2.dat")->crc, SaveDataCrc("old map\n"));
  EXPECT_EQ(CheckSaveManifest("save\\Default1", problems), 1);
}

// The transaction is stopped at each of its disk steps in turn, as a kill
// would stop it; after recovery the directory is exactly the previous save
// or exactly the new one, and agrees with its manifest.
TEST_F(SaveDirTest, AKillAtEveryStepLeavesThePreviousOrTheNewSave) {
  ASSERT_TRUE(Save({{"pc.dat", "pc A\n"}, {"party.dat", "party A\n"}, {"map1.dat", "map A\n"}}));
  const Files previous = Snapshot("save\\Default1");
  const Files newFiles{{"pc.dat", "pc B\n"}, {"trigsave1.dat", "triggers B\n"}, {"map1.dat", "map B, longer\n"}};
  ASSERT_TRUE(Save(newFiles, {"party.dat"}));
  const Files next = Snapshot("save\\Default1");
  int sawPrevious = 0, sawNext = 0;
  // For n = 1, 2, ..., the save restarts from the previous state and every file step from n on is
  // stopped, like a kill at that point. FileStepCount tells how many steps the save tried.
  long steps = 0;
  for (long n = 1;; ++n) {
    Restore("save\\Default1", previous);
    SetFileFault(n, FileFault::StopAll);
    const bool committed = Save(newFiles, {"party.dat"});
    steps = FileStepCount();
    SetFileFault(0, FileFault::FailOne);
    if (steps < n) {  // the whole save ran before step n
      EXPECT_TRUE(committed);
      break;
    }
    // Recovery must leave one whole save that agrees with its manifest.
    ASSERT_TRUE(RecoverSaveDir("save\\Default1")) << "step " << n;
    const Files after = Snapshot("save\\Default1");
    std::vector<SaveFileProblem> problems;
    EXPECT_EQ(CheckSaveManifest("save\\Default1", problems), 1) << "step " << n;
    if (after == previous) ++sawPrevious;
    else if (after == next) ++sawNext;
    else ADD_FAILURE() << "a mixed save after a stop at step " << n;
  }
  // More than eight disk steps, with both outcomes seen, show that the stops fell on both sides of
  // the commit point.
  EXPECT_GT(steps, 8);
  EXPECT_GT(sawPrevious, 0);
  EXPECT_GT(sawNext, 0);  // stops after the manifest's rename are finished
}

// A single failing step (a full disk, an I/O error) fails the save or not,
// but never leaves it mixed or with leftovers.
TEST_F(SaveDirTest, AFailedStepFailsTheSaveCleanly) {
  ASSERT_TRUE(Save({{"pc.dat", "pc A\n"}, {"party.dat", "party A\n"}}));
  const Files previous = Snapshot("save\\Default1");
  const Files newFiles{{"pc.dat", "pc B\n"}, {"map1.dat", "map B\n"}};
  for (long n = 1;; ++n) {
    Restore("save\\Default1", previous);
    // FailOne fails only step n and lets the later steps run.
    SetFileFault(n, FileFault::FailOne);
    const bool committed = Save(newFiles, {"party.dat"});
    const long steps = FileStepCount();
    SetFileFault(0, FileFault::FailOne);
    if (steps < n) break;
    const Files after = Snapshot("save\\Default1");
    // A failed commit must restore the previous save exactly. A commit that still succeeded is
    // only checked for leftovers and for agreement with its manifest.
    if (!committed) {
      EXPECT_EQ(after, previous) << "step " << n;
    }
    for (const auto& entry : after) EXPECT_FALSE(IsSaveLeftover(entry.first)) << entry.first << " step " << n;
    std::vector<SaveFileProblem> problems;
    EXPECT_EQ(CheckSaveManifest("save\\Default1", problems), 1) << "step " << n;
  }
}

TEST_F(SaveDirTest, RecoveryFinishesCommittedAndRemovesUncommittedLeftovers) {
  ASSERT_TRUE(Save({{"pc.dat", "old\n"}, {"party.dat", "party\n"}}));
  // The manifest of a commit that was stopped before its files moved.
  SaveManifest m;
  m.files = {{"pc.dat", 4, SaveDataCrc("new\n")}};
  m.removed = {"party.dat"};
  ASSERT_TRUE(AWriteFileAtomic("save\\Default1\\manifest.dat", SaveManifestText(m)));
  // The staged copy's name carries the CRC that its manifest entry expects.
  ASSERT_TRUE(AWriteFileAtomic("save\\Default1\\.stage-" + Hex(SaveDataCrc("new\n")) + "-pc.dat", "new\n"));
  // Files of a save that never committed, and a half-written temporary file.
  ASSERT_TRUE(AWriteFileAtomic("save\\Default1\\.stage-0badf00d-map1.dat", "never\n"));
  ASSERT_TRUE(AWriteFileAtomic("save\\Default1\\.korva-write-abc123", "half"));
  ASSERT_TRUE(AWriteFileAtomic("save\\Default1\\.stage-junk", "?"));
  // Recovery moves the matching staged file into place and deletes the removed file. It also
  // deletes stage files that match no manifest entry, temporary write files and malformed stage
  // names.
  ASSERT_TRUE(RecoverSaveDir("save\\Default1"));
  Files now = Snapshot("save\\Default1");
  now.erase("manifest.dat");
  EXPECT_EQ(now, (Files{{"pc.dat", "new\n"}}));
}

TEST_F(SaveDirTest, ManifestCheckNamesMissingCutAndChangedFiles) {
  // Four files of five bytes. Then a is deleted, b is cut to 2 bytes, c gets another text of the
  // same size, and e is added outside the manifest.
  ASSERT_TRUE(Save({{"a.dat", "aaaa\n"}, {"b.dat", "bbbb\n"}, {"c.dat", "cccc\n"}, {"d.dat", "dddd\n"}}));
  ASSERT_TRUE(ADeleteFile("save\\Default1\\a.dat"));
  ASSERT_TRUE(AWriteFileAtomic("save\\Default1\\b.dat", "bb"));
  ASSERT_TRUE(AWriteFileAtomic("save\\Default1\\c.dat", "cCcc\n"));
  ASSERT_TRUE(AWriteFileAtomic("save\\Default1\\e.dat", "not listed\n"));  // not reported
  std::vector<SaveFileProblem> problems;
  // 0 means problems were found. They come in name order, and a cut file carries both its size on
  // disk and its expected size.
  ASSERT_EQ(CheckSaveManifest("save\\Default1", problems), 0);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].name, "a.dat");
  EXPECT_EQ(problems[0].state, SaveFileState::Missing);
  EXPECT_EQ(problems[1].name, "b.dat");
  EXPECT_EQ(problems[1].state, SaveFileState::Cut);
  EXPECT_EQ(problems[1].size, 2u);
  EXPECT_EQ(problems[1].expected, 5u);
  EXPECT_EQ(problems[2].state, SaveFileState::Changed);
  // Kept on purpose: the manifest takes the files as they are.
  ASSERT_TRUE(RebuildSaveManifest("save\\Default1"));
  EXPECT_EQ(CheckSaveManifest("save\\Default1", problems), 1);
  ASSERT_TRUE(AWriteFileAtomic("save\\Default1\\manifest.dat", "garbled"));
  // A manifest that does not parse gives 0, with an Unreadable problem first.
  ASSERT_EQ(CheckSaveManifest("save\\Default1", problems), 0);
  EXPECT_EQ(problems[0].state, SaveFileState::Unreadable);
}

TEST(SaveManifestText, ReadsWhatItWritesAndRefusesAnythingElse) {
  SaveManifest m;
  // A zero size and a zero CRC round-trip like any other value.
  m.files = {{"map1.dat", 12, 0xdeadbeef}, {"pc.dat", 0, 0}};
  m.removed = {"party.dat"};
  SaveManifest back;
  std::string error;
  ASSERT_TRUE(ParseSaveManifest(SaveManifestText(m), back, &error)) << error;
  ASSERT_EQ(back.files.size(), 2u);
  EXPECT_EQ(back.files[0].crc, 0xdeadbeefu);
  EXPECT_EQ(back.removed, m.removed);
  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"FILE: 1 00000000 pc.dat", "line 1: the last line is cut short"},
      {"FILE: 1 0000000 pc.dat\n", "line 1: bad FILE: line"},
      {"FILE: x 00000000 pc.dat\n", "line 1: bad FILE: line"},
      {"FILE: 1 0000000G pc.dat\n", "line 1: bad FILE: line"},
      {"FILE: 1 00000000 ..\\pc.dat\n", "line 1: bad file name \"..\\pc.dat\""},
      {"REMOVED: /etc/passwd\n", "line 1: bad file name \"/etc/passwd\""},
      {"REMOVED: .stage-1-x\n", "line 1: bad file name \".stage-1-x\""},
      {"\nFILE: 1 00000000 a\nFILE: 2 00000000 a\n", "line 0: file \"a\" listed twice"},
      {"QUORVELLIAN914 DATA V1\n\nGENERATION: 3\n", "line 3: unknown line"},
  };
  // Each bad text must fail with its exact message. The cases are a missing final newline, a CRC
  // that is not exactly eight hex digits, a non-numeric size, names Put would also refuse, a
  // duplicate name and an unknown line.
  for (const auto& c : bad) {
    EXPECT_FALSE(ParseSaveManifest(c.text, back, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST_F(SaveDirTest, DirectorySwapsAreWholeAtEveryStep) {
  ASSERT_TRUE(Save({{"pc.dat", "working\n"}}));
  ASSERT_TRUE(AMakeDir("save\\GAME1"));
  ASSERT_TRUE(AWriteFileAtomic("save\\GAME1\\pc.dat", "named\n"));
  const Files named = Snapshot("save\\GAME1");
  ASSERT_TRUE(AWriteFileAtomic("save\\Default1\\.korva-write-xyz", "leftover"));
  Files copied = Snapshot("save\\Default1");
  copied.erase(".korva-write-xyz");  // leftovers are never copied
  // Each round rebuilds GAME1 as the named save, then stops at step n during the copy of Default1
  // into the staging directory and its swap into GAME1. The && skips the swap when the copy fails.
  for (long n = 1;; ++n) {
    ADeleteDir("save\\GAME1");
    ASSERT_TRUE(AMakeDir("save\\GAME1"));
    ASSERT_TRUE(AWriteFileAtomic("save\\GAME1\\pc.dat", "named\n"));
    SetFileFault(n, FileFault::StopAll);
    const std::string stage = StagedDirFor("save\\GAME1");
    const bool done = CopySaveDir("save\\Default1", stage) && SwapInDirectory(stage, "save\\GAME1");
    const long steps = FileStepCount();
    SetFileFault(0, FileFault::FailOne);
    // Recovery must remove the staging and old directories and leave GAME1 as either the named
    // save or the full copy, never a mix.
    RecoverDirSwap("save\\GAME1");
    const Files after = Snapshot("save\\GAME1");
    EXPECT_FALSE(ADirExists(stage));
    EXPECT_FALSE(ADirExists(OldDirFor("save\\GAME1")));
    EXPECT_TRUE(after == named || after == copied) << "step " << n;
    // Once the whole copy and swap ran before step n, it must have succeeded with the copy in
    // place.
    if (steps < n) {
      EXPECT_TRUE(done);
      EXPECT_EQ(after, copied);
      break;
    }
  }
}
}  // namespace

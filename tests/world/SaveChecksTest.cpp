// The rules a save's text files must meet before the save is loaded.
#include "world/SaveChecks.h"

#include "platform/Files.h"
#include "platform/SaveTransaction.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
// Runs the checks on a text as if it were the named file of save\Default1, and joins the findings
// one per line. The "line N: " prefix appears only when a finding has a nonzero line. With no
// findings the result is the empty string, so each case's expectation compares as a plain string.
std::string Errors(const std::string& name, const std::string& text) {
  std::vector<SaveFileError> errors;
  CheckSaveFileText("save\\Default1\\" + name, name, text, errors);
  std::string out;
  for (const SaveFileError& e : errors)
    out += (e.line ? "line " + std::to_string(e.line) + ": " : std::string()) + e.what + "\n";
  return out;
}

// A complete pc.dat that meets every rule; the damaged cases below cut it short or edit one value
// in it.
const std::string Pc =
    "QUORVELLIAN914 DATA V1\n\n!GENERAL\nBDEF: 13 5\nDEF: 13 LAND\nPOS: 1 2 3 2\n\n!CHARACTER\nNAME: Tester\n"
    "TYPE: 0 0 0\nLVLXP: 0 0\nATTRIB: 10 10 10 10 10 10\nBCSTATS: 10 10 0 0 -1\nCSTATS: 10 10 0 0 10\n"
    "SAVES: 10 10 10\nHP: 20 20\nCONDITION: 0 0 0 0\nEQUIPMENT: 0 0 0\nINVWEIGHT: 10000 40000\n"
    "V: 1 2 3 4 5\nINV: 50; 1 1 1\nEND\n\n!INVENTORY\nINV: 8; 1 1 10\n";

TEST(SaveChecks, WholeFilesPassAndDamagedOnesSayWhere) {
  const struct {
    const char* name;
    std::string text;
    const char* errors;
  } cases[] = {
      {"pc.dat", Pc, ""},
      {"pc3.dat", Pc.substr(0, Pc.size() / 2),
       "line 13: the file ends inside this line (cut short)\nthe line BCSTATS: in !CHARACTER is missing\n"
       "the line CSTATS: in !CHARACTER is missing\nthe line SAVES: in !CHARACTER is missing\n"
       "the line HP: in !CHARACTER is missing\n"},  // at most five per file
      {"pc.dat", Pc.substr(0, Pc.rfind("!INVENTORY")), "the line INV: in !INVENTORY is missing\n"},
      {"pc.dat", std::string(Pc).replace(Pc.find("HP: 20 20"), 9, "HP: 20 x"),
       "line 16: HP: has \"x\" where a number belongs\n"},
      {"pc.dat", std::string(Pc).replace(Pc.find("POS: 1 2 3 2"), 12, "POS: 1 2"),
       "line 6: POS: has too few values (4 expected)\n"},
      {"save.dat", "QUORVELLIAN914 DATA V1\n\nDATAID: 1\nEXITMAP: 3 1 1\nBORDERDIR: 2\n", ""},
      {"save.dat", "QUORVELLIAN914 DATA V1\n\nDATAID: 1\nEXITMAP: 3 1\n",
       "line 4: EXITMAP: has too few values (3 expected)\nthe line BORDERDIR: is missing\n"},
      {"map1.dat", "", "the line INITDONE: is missing\nthe line SAVE: is missing\nthe line PSTTRIGGER: is missing\n"
                       "the line CLIST: is missing\nthe line VLIST: is missing\n"},
      {"map1.dat", "INITDONE: 1\nSAVE: 1\nPSTTRIGGER: 0\nCLIST: 4\nEND\nVLIST: 2\nEND\nILIST: 8\nI: 1 1 3 2; 5 0\n",
       "line 9: the last line is not END (the file is cut short)\n"},
      {"map1.dat", "INITDONE: 1\nSAVE: 1\n# note\nPSTTRIGGER: 0\nCLIST: 4\nEND\nVLIST: 2\nEND\nILIST: 8\nEND\n", ""},
      {"trigsave2.dat", "TRIGGERS: 2\nT: 0 1\n\nPOSITIONS: 4 4\n", "line 2: T: has too few values (3 expected)\n"},
      {"party.dat", "QUORVELLIAN914 DATA V1\n\nPC: 1\n", "the line LIST: is missing\n"},
      {"qmstack1.dat", "STACK: 3 2\nE: 4 2 0\n", ""},
      {"1.map", "binary \x01\x02 data", ""},  // no rules for other files
  };
  // The file name and text go with a failure, since several cases share a name.
  for (const auto& c : cases) EXPECT_EQ(Errors(c.name, c.text), c.errors) << c.name << ":\n" << c.text;
}
}  // namespace

namespace {
// Reads only the command's standard output. The wait status from pclose is stored, so *status is
// zero only when the tool exits with 0. If popen fails, the result is empty and *status is left as
// the caller set it.
std::string RunTool(const std::string& command, int* status) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  *status = pclose(p);
  return out;
}
}  // namespace

// korva-tool save-check finishes what an interrupted save left, as the next
// load would, and tells a whole save from a torn one.
TEST(SaveCheckTool, TellsWholeSavesFromTornOnes) {
  // mkdtemp replaces the trailing XXXXXX in place, which is why the string's own buffer is passed;
  // afterwards dir names the new directory.
  std::string dir = testing::TempDir() + "korva_savecheck_XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string save = dir + "/save/Default1";
  // The save directory goes where save-check looks for save 1 under --game-dir.
  ASSERT_EQ(system(("mkdir -p " + save).c_str()), 0);
  {
    // A committed transaction gives a save whose one file is whole. The block closes it before the
    // stray stage file is written.
    SaveTransaction t(save);
    ASSERT_TRUE(t.Put("save.dat", "QUORVELLIAN914 DATA V1\n\nDATAID: 1\nBORDERDIR: 0\n"));
    ASSERT_TRUE(t.Commit());
  }
  // A stage file that no commit named, as an interrupted save would leave; the first run must
  // clear it and still call the save whole.
  ASSERT_TRUE(AWriteFileAtomic(save + "/.stage-0badf00d-pc.dat", "never committed\n"));
  const std::string command = std::string(KORVA_TOOL) + " save-check --game-dir " + dir + " 1";
  int status = 0;
  std::string out = RunTool(command, &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "save\\Default1: whole (an interrupted save was finished or undone)\n");
  // save.dat is rewritten outside any transaction, so its contents no longer match what was
  // committed. The second run must then report the file changed, call the save torn, and exit
  // nonzero.
  ASSERT_TRUE(AWriteFileAtomic(save + "/save.dat", "QUORVELLIAN914 DATA V1\n\nDATAID: 2\nBORDERDIR: 0\n"));
  out = RunTool(command, &status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(out, "save\\Default1\\save.dat: changed\nsave\\Default1: TORN\n");
  // Reached only when none of the ASSERTs above stopped the test.
  ADeleteDir(dir);
}

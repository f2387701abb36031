// korva-tool check loads every script and trigger list of the scenario and
// reports their errors with file and line.
#include <cstdio>

#include "ScriptTestSupport.h"

namespace {
std::string RunCheck(const std::string& dir) {
  // popen reads only stdout, so the expected messages must be printed there.
  const std::string command = std::string(KORVA_TOOL) + " check --game-dir " + dir + " 1";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  pclose(p);
  return out;
}
}  // namespace

TEST(CheckTool, ReportsScriptAndTriggerErrorsWithFileAndLine) {
  const std::string dir = InDirectory::Temp();
  ASSERT_EQ(system(("mkdir -p " + dir + "/DATA1").c_str()), 0);
  WriteFile(dir + "/DATA1/script4.dat", "QUORVELLIAN914 DATA V1\nSCRIPT: 3\n1 M ok\n\n2 Mesage typo\n");
  WriteFile(dir + "/DATA1/script5.dat", "SCRIPT: 1\n1 M fine\n");
  WriteFile(dir + "/DATA1/Script-Rest.dat", "SCRIPT: 1\n1 M one\n2 M two\n");
  WriteFile(dir + "/DATA1/triglist2.dat", "LIST: 2\nT: 1 0 0\nP: 3\nSCRIPT: 2\n1 NOOP\n2 Oops\nEND\nZONE: 1 2\n");
  const std::string out = RunCheck(dir);
  EXPECT_NE(out.find("DATA1\\script4.dat:5: ERROR (SCRIPT LOADER): Invalid command \"Mesage\"\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("DATA1\\Script-Rest.dat:3: ERROR (SCRIPT LOADER): Too few lines (1)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("DATA1\\triglist2.dat:3: ERROR (Trigger loader): Must provide x,y pair (trigger 1)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("DATA1\\triglist2.dat:6: ERROR (SCRIPT LOADER): Invalid command \"Oops\"\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("DATA1\\triglist2.dat:8: ERROR (Trigger loader): Missing params (trigger 1)\n"), std::string::npos)
      << out;
  // script5.dat is valid, so it is never named in the output.
  EXPECT_EQ(out.find("script5"), std::string::npos) << out;
  // The summary line gives the error total for the DATA1 scenario.
  EXPECT_NE(out.find("DATA1: 6 errors"), std::string::npos) << out;
}

TEST(CheckTool, DemoScenarioScriptsAreClean) {
  // The demo scenario's scripts must load with no errors at all.
  const std::string out = RunCheck(std::string(KORVA_TEST_DATA) + "/../demo");
  EXPECT_NE(out.find("DATA1: 0 errors"), std::string::npos) << out;
}

TEST(CheckTool, ReportsKeyMapErrorsAndUnknownCommandWords) {
  const std::string dir = InDirectory::Temp();
  ASSERT_EQ(system(("mkdir -p " + dir + "/DATA1").c_str()), 0);
  // An unknown command word is only a warning. A bad token is an error followed by a Failed line;
  // the three lines must appear consecutively in this order.
  WriteFile(dir + "/DATA1/keymap.dat", "QUORVELLIAN914 DATA V1\nLIST: 3\nW UP\nA DANCE\nB PASS X\n");
  const std::string out = RunCheck(dir);
  EXPECT_NE(out.find("DATA1\\keymap.dat:4: WARNING (LoadKeymap): Unknown command DANCE\n"
                     "DATA1\\keymap.dat:5: ERROR (LoadKeymap): Invalid token: X\n"
                     "DATA1\\keymap.dat:5: ERROR (LoadKeymap): Failed\n"),
            std::string::npos)
      << out;
}

// Every block of saveconv.dat is checked, not only one version's.
TEST(CheckTool, ReportsSaveConversionErrors) {
  const std::string dir = InDirectory::Temp();
  ASSERT_EQ(system(("mkdir -p " + dir + "/DATA1").c_str()), 0);
  const struct {
    const char* text;
    const char* lines;
  } cases[] = {
      {"DEF: 1 0.9 x\nTYPE TRIG 3\nDEF: 2 1.0 x\nTYPE TRIG 3\nINSERT 2\n",
       "DATA1\\saveconv.dat:5: ERROR (LoadSaveConvList): Invalid INSERT command: 2\n"
       "DATA1\\saveconv.dat:5: ERROR (LoadSaveConvList): Failed\n"},
      {"DEF: 1 0.9 x\nTYPE TRIG 3\nVERLSIZE 3\n",
       "DATA1\\saveconv.dat:3: ERROR (LoadSaveConvList): More commands than the 1 of DEF:\n"},
      {"DEF: 1 0.9\nTYPE TRIG 3\n", "DATA1\\saveconv.dat:1: ERROR (LoadSaveConvList): DEF: needs a count"},
  };
  // Each case overwrites saveconv.dat and runs the tool again, so every case checks one file. In
  // the first case the error is in the second DEF: block, so that block must be checked too.
  for (const auto& c : cases) {
    WriteFile(dir + "/DATA1/saveconv.dat", c.text);
    const std::string out = RunCheck(dir);
    EXPECT_NE(out.find(c.lines), std::string::npos) << out;
  }
}

TEST(CheckTool, ReportsItemsOfMapListsWithoutDefinitions) {
  const std::string dir = InDirectory::Temp();
  ASSERT_EQ(system(("mkdir -p " + dir + "/DATA1").c_str()), 0);
  // ILIST: 4 allows item IDs 0 to 4, and only definitions 1 and 2 exist.
  WriteFile(dir + "/DATA1/objdefs.dat", "ILIST: 4\nI: 1 \"Coin\" 1 CURRENCY 0\nI: 2 \"Bag\" 1 ICONTAINER 1\nEND\n");
  WriteFile(dir + "/DATA1/map1.dat",
            "QUORVELLIAN914 DATA V1\nSAVE: 1\n\nILIST: 8\nI: 0 1 2 2; 5 0\nI: 0 3 2 3; 1 0\n"
            "I: 0 2 4 4; 1 0\nINV: 0; 1 1 4; 9 9 1\nINVEX: 7 7 2\nEND\nI: 0 1 1 1; 0 0\nEND\n");
  // INVORDER lists ID 2 twice, which is a warning, and lists 5, which is outside 0-4 and is an
  // error.
  WriteFile(dir + "/DATA1/DefaultsLast.dat", "INVORDER: 2 2 5 0\n");
  const std::string out = RunCheck(dir);
  EXPECT_NE(out.find("DATA1\\map1.dat:6: ERROR (ApplyItemList): Could not get definition 3\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("DATA1\\map1.dat:8: ERROR (ApplyItemList): Container entry with no item definition 9\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("DATA1\\map1.dat:9: ERROR (ApplyItemList): Container entry with no item definition 7\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("DATA1\\map1.dat:11: WARNING (ApplyItemList): Item of definition 1 with quantity 0\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("DATA1\\DefaultsLast.dat:1: WARNING (CheckInvOrderList): Item ID 2 order already defined"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("DATA1\\DefaultsLast.dat:1: ERROR (CheckInvOrderList): Item ID 5 invalid (out of range 0-4)"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("DATA1: 4 errors, 3 warnings"), std::string::npos) << out;
}

// What the game would pass over: includes that leave the game directory, a
// directory where a file belongs, a map whose data cannot fill its size.
TEST(CheckTool, ReportsWhatTheGameWouldPassOver) {
  const std::string dir = InDirectory::Temp();
  // MAPSET.dat is created as a directory, so the checker must report it and not try to read it.
  ASSERT_EQ(system(("mkdir -p " + dir + "/DATA1/MAPSET.dat").c_str()), 0);
  WriteFile(dir + "/DATA1/scenario.dat", "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nINCLUDE: ../../secret.dat\n");
  // Includes in main.cfg are reported without a line number, unlike those in scenario.dat.
  WriteFile(dir + "/DATA1/main.cfg", "TITLE: \"x\"\nINCLUDE: /etc/passwd\n");
  std::string out = RunCheck(dir);
  EXPECT_NE(out.find("DATA1\\scenario.dat:3: ERROR (ReadConfigFile): Include file outside the game directory: "
                     "../../secret.dat\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("DATA1\\main.cfg: ERROR (ReadMainConfigFile): Include file outside the game directory: "
                     "/etc/passwd\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("DATA1\\MAPSET.dat: ERROR: A directory, not a file\n"), std::string::npos) << out;
  EXPECT_NE(out.find("DATA1: 3 errors"), std::string::npos) << out;

  // The second round swaps the faults. scenario.dat, 3.map and map1.dat become directories, and
  // MAPSET.dat becomes a real file.
  ASSERT_EQ(system(("cd " + dir + "/DATA1 && rm -rf MAPSET.dat scenario.dat && mkdir scenario.dat 3.map map1.dat").c_str()), 0);
  WriteFile(dir + "/DATA1/main.cfg", "TITLE: \"x\"\n");
  WriteFile(dir + "/DATA1/MAPSET.dat", "QUORVELLIAN914 DATA V1\nM: 1 ;1 0 0\nM: 2 big ;0 0\nGAMEDAT: ../x.dat\nM: 3\n");
  // The header 1 2 2 means 1 x 2 elements of 2 bytes, which is 4 bytes. The 4 data bytes fill it
  // exactly, so this map gives no error.
  WriteFile(dir + "/DATA1/1.map", std::string("QUORVELLIAN914 B1 V1\n1 2 2\n<Data>\n") + std::string(4, '\1'));
  // 40000 x 40000 x 2 bytes is far more than the 4 bytes that follow, so loading refuses the map.
  WriteFile(dir + "/DATA1/big.map", "QUORVELLIAN914 B1 V1\n40000 40000 2\n<Data>\n\1\1\1\1");
  out = RunCheck(dir);
  EXPECT_NE(out.find("DATA1\\scenario.dat: ERROR: A directory, not a file\n"), std::string::npos) << out;
  EXPECT_NE(out.find("DATA1\\big.map: ERROR (Map 2): CBArray::Load: Declared size 40000 x 40000 of 2-byte elements "
                     "is larger than the 4 bytes of data\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("DATA1\\3.map: ERROR: A directory, not a map file\n"), std::string::npos) << out;
  // A directory where a map's game data belongs, and a game data name outside the game directory.
  EXPECT_NE(out.find("DATA1\\map1.dat: ERROR: A directory, not a map file\n"), std::string::npos) << out;
  // GAMEDAT names a file outside the game directory. The error is reported against MAPSET.dat and
  // the map number, not against a line.
  EXPECT_NE(out.find("DATA1\\MAPSET.dat: ERROR (Map 2): Invalid game data file name: ../x.dat\n"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("1.map"), std::string::npos) << out;
  EXPECT_NE(out.find("DATA1: 5 errors"), std::string::npos) << out;
}

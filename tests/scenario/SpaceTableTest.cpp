// The star chart space.dat: its entries, the faults that drop an entry or
// the whole chart, and the place of each fault in the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ScenarioTestUtil.h"
#include "scenario/LoadReport.h"
#include "scenario/SpaceTable.h"

TEST(SpaceTable, EntriesAndLookUps) {
  CaptureOutput out;
  // The header line, the # comment and the CR before the LIST line end are all skipped. COLOR is a
  // keyword the chart does not use. An entry missing its trailing fields gets map 0 and an empty
  // name.
  auto chart = LoadSpaceTableText(
      "QUORVELLIAN914 DATA V1\n# the home system\nLIST: 5\r\n"
      "E: 0 0 0 1 \"Korva\" 1\n"
      "COLOR: 3\n"                     // not the chart's: ignored
      "E: -5 70000 2147483647 2 \"Sun\"\n"  // no map
      "E: 1 2 3 1\n"                   // no name either
      "E: 4 4 4 1 \"Moon\" 7\n"
      "E: 9 9 9 1 \"Twin\" 7\n",
      "DATA1\\space.dat");
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(out.text, "");
  // Entries are counted per E: line, so this count matches LIST: 5 exactly.
  ASSERT_EQ(chart->Entries().size(), 5u);
  const SpaceEntry& sun = chart->Entries()[1];
  EXPECT_EQ(sun.x, -5);
  EXPECT_EQ(sun.y, 70000);
  EXPECT_EQ(sun.z, 2147483647);
  EXPECT_EQ(sun.kind, SpaceWreck);
  EXPECT_EQ(sun.name, "Sun");
  EXPECT_EQ(sun.map, 0);
  EXPECT_EQ(chart->Entries()[2].name, "");
  EXPECT_EQ(chart->FindByMap(7)->name, "Moon");  // the first in chart order
  EXPECT_EQ(chart->FindByMap(3), nullptr);
  // The lookup needs all three coordinates to match; changing z alone finds nothing.
  EXPECT_EQ(chart->FindByCoords(1, 2, 3), &chart->Entries()[2]);
  EXPECT_EQ(chart->FindByCoords(1, 2, 4), nullptr);
}

namespace {
// Formats each load message as file:line: text so that the tests can compare it with the checker's
// output.
void Collect(void* user, const LoadMessage& m) {
  static_cast<std::vector<std::string>*>(user)->push_back(m.file + ":" + std::to_string(m.line) + ": " + m.text);
}
std::vector<std::string> Faults(const std::string& text, bool* loaded) {
  std::vector<std::string> lines;
  std::string printed;
  // The order matters. Printed output is captured before the listener is attached.
  // FlushLoadMessages runs before the listener is detached so that buffered messages still reach
  // lines. Both hooks are then reset so that later tests print normally.
  SetOutputCapture(&printed);
  SetLoadMessageListener(Collect, &lines, &printed);
  *loaded = LoadSpaceTableText(text, "DATA1\\space.dat") != nullptr;
  FlushLoadMessages();
  SetLoadMessageListener(nullptr, nullptr, nullptr);
  SetOutputCapture(nullptr);
  return lines;
}
}  // namespace

TEST(SpaceTable, FaultsNameTheirLine) {
  const struct {
    const char* text;
    bool loaded;
    std::vector<std::string> faults;
  } cases[] = {
      {"E: 1 1 1 1 \"A\" 1\n", false, {"DATA1\\space.dat:1: ERROR (LoadSpaceTable): Could not get list"}},
      {"LIST: -1\n", false, {"DATA1\\space.dat:1: ERROR (LoadSpaceTable): Invalid list count -1"}},
      {"LIST: 70000\n", false, {"DATA1\\space.dat:1: ERROR (LoadSpaceTable): Invalid list count 70000"}},
      {"LIST: 2\nE: 1 1 1 1 \"A\" 1\nE: 1 2 x\nE: 2 2 2 1 \"B\n", true,
       {"DATA1\\space.dat:3: ERROR (LoadSpaceTable): Entry needs XENO, YAKO, ZABO and kind; passed over",
        "DATA1\\space.dat:4: ERROR (LoadSpaceTable): Name without closing quote"}},
      {"LIST: 1\nE: 1 1 1 1 \"A\" 1\n\nE: 2 2 2 1 \"B\" 2\n", false,
       {"DATA1\\space.dat:4: ERROR (LoadSpaceTable): More entries than LIST: 1; no chart"}},
      {"LIST: 0\n", true, {}},
  };
  for (const auto& c : cases) {
    bool loaded = false;
    std::vector<std::string> faults = Faults(c.text, &loaded);
    EXPECT_EQ(loaded, c.loaded) << c.text;
    EXPECT_EQ(faults, c.faults) << c.text;
  }
}

namespace {
std::string RunCheck(const std::string& gameDir) {
  // 2>&1 sends stderr into the pipe as well, so errors printed there are matched too.
  std::string cmd = std::string(KORVA_TOOL) + " check --game-dir " + gameDir + " 1 2>&1";
  std::string output;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return output;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  pclose(p);
  return output;
}
// ASSERT_NE inside a void helper returns from the helper only, not from the calling test.
void Write(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}
}  // namespace

TEST(SpaceTable, CheckToolReadsTheChartAndThePicture) {
  const std::string root = testing::TempDir() + "korva_space_check";
  std::system(("rm -rf " + root + " && mkdir -p " + root + "/DATA1").c_str());
  // The second entry has too few fields and is passed over. The third entry lands on map 30, but
  // the map set in this directory does not have that map. The directory has no MAPSET.dat, and
  // that message carries no line number.
  Write(root + "/DATA1/space.dat", "LIST: 2\nE: 1 1 1 1 \"Home\" 0\nE: 1 x\nE: 2 2 2 1 \"Moon\" 30\n");
  Write(root + "/DATA1/space.til", "not a picture");
  const std::string out = RunCheck(root);
  EXPECT_NE(out.find("DATA1\\space.dat:3: ERROR (LoadSpaceTable): Entry needs XENO, YAKO, ZABO and kind; passed over\n"),
            std::string::npos) << out;
  EXPECT_NE(out.find("DATA1\\space.dat: ERROR (LoadSpaceTable): Moon lands on map 30, which the map set does not have\n"),
            std::string::npos) << out;
  // A space.til beside the chart is checked as a picture as well.
  EXPECT_NE(out.find("DATA1\\space.til: ERROR: not a picture of 4-byte pixels\n"), std::string::npos) << out;
  std::system(("rm -rf " + root).c_str());
}

// The sound set: SSET.dat, aliases, the play modes on the virtual device,
// and releasing sounds that are held twice or still playing.
#include <gtest/gtest.h>

#include <filesystem>

#include "scenario/ScenarioTestUtil.h"
#include "scenario/SoundFixture.h"
#include "scenario/SoundSet.h"
#include "text/TextDisplay.h"

namespace {

struct SetCase {
  const char* text;
  std::vector<int> loaded;  // IDs that hold a sound afterwards
};

std::vector<int> LoadedIds(CSoundSet& set) {
  std::vector<int> ids;
  for (int i = 0; i < set.Capacity(); ++i)
    if (set.GetAt(i)) ids.push_back(set.GetIdAt(i));
  return ids;
}

TEST(SoundSet, SLinesLoadTheirRangeAndNothingPastTheLineEnd) {
  const SetCase cases[] = {
      {"SS: 10\nS: 5\n", {5}},
      {"SS: 10\nS: 5 9\n", {5, 6, 7, 8, 9}},
      {"SS: 10\nS: 9 8\n", {}},
      {"SS: 10\nS: 5 \n6\n", {5}},        // a trailing space: only the first
      {"SS: 10\nS: 5\n9\n", {5}},         // the next line is not a second number
      {"SS: 10\r\nS: 5 6\r\n", {5, 6}},   // CR LF
      {"SS: 10\nS: x\nS: 7\n", {7}},      // no first number: passed over
      {"# SS: 1\nSS: 4\nFOO 5\nS: 8", {8}},  // comments, unknown words, no final newline
      {"SS: 4\nS: 5\nSS: 4\nS: 6\n", {6}},   // a second SS: starts an empty set
  };
  for (const SetCase& c : cases) {
    SoundDir dir;
    for (int id = 5; id <= 9; ++id) dir.Wave(id, 10);
    CaptureOutput out;
    auto set = LoadCreateSoundSetText(&dir.device, "DATA1", c.text, "DATA1\\SSET.dat");
    ASSERT_TRUE(set) << c.text << out.text;
    EXPECT_EQ(LoadedIds(*set), c.loaded) << c.text;
    // Sounds dropped by the second SS: are released at once.
    EXPECT_EQ(dir.device.OpenVoices(), int(c.loaded.size())) << c.text;
  }
}

TEST(SoundSet, ErrorsFailTheWholeSet) {
  const std::pair<const char*, const char*> cases[] = {
      {"ALIAS: 20 5\n", "ERROR (LoadCreateSoundSet, Alias): The soundset has not been created"},
      {"SS: 4\nS: 5\nALIAS: 20\n", "ERROR (LoadCreateSoundSet, Alias): Argument underrun"},
      {"SS: 4\nS: 5\nALIAS: 20 6\n", "ERROR (LoadCreateSoundSet, Alias): Could not get target 6 for alias 20"},
      {"SS: 1\nS: 5\nALIAS: 0 5\n", "ERROR (LoadCreateSoundSet, Alias): Could not add object for alias 0"},
      {"SS: 4\nS: 5 6\n", "ERROR (LoadCreateSoundSet): Could not load sound 6 (DATA1\\6.wav)"},
      {"S: 5\n", "ERROR (LoadCreateSoundSet): The soundset has not been created"},
      {"SS:\n4\n", "ERROR (LoadCreateSoundSet): Sound count missing"},
      {"SS: 99999999\n", "ERROR (LoadCreateSoundSet): Invalid sound count 99999999"},
      {"SS: 4\nS: 7\n", "ERROR (LoadCreateSoundSet): Could not load sound 7 (DATA1\\7.wav)"},  // too short
  };
  for (const auto& [text, error] : cases) {
    SoundDir dir;
    dir.Wave(5, 10);
    dir.Write("7.wav", MakeWave(8000, 1, 8, 10).substr(0, 43));
    CaptureOutput out;
    EXPECT_FALSE(LoadCreateSoundSetText(&dir.device, "DATA1", text, "DATA1\\SSET.dat")) << text;
    EXPECT_NE(out.text.find(error), std::string::npos) << text << "\n" << out.text;
    EXPECT_EQ(dir.device.OpenVoices(), 0) << text;  // everything built is released
  }
}

TEST(SoundSet, NoAudioOutputLoadsNothingAndAMissingFileIsSilent) {
  SoundDir dir;
  dir.Wave(5, 10);
  dir.Write("SSET.dat", "SS: 2\nS: 5\n");
  CaptureOutput out;
  dir.device.SetOutputCount(0);
  EXPECT_FALSE(LoadCreateSoundSet(&dir.device, "DATA1", "SSET.dat"));
  dir.device.SetOutputCount(1);
  EXPECT_FALSE(LoadCreateSoundSet(&dir.device, "DATA1", "NONE.dat"));
  EXPECT_EQ(out.text, "");
  EXPECT_TRUE(LoadCreateSoundSet(&dir.device, "DATA1", "SSET.dat"));
}

TEST(SoundSet, AliasesShareOneSoundThatIsReleasedOnce) {
  SoundDir dir;
  dir.Wave(5, 100);
  auto set = LoadCreateSoundSetText(&dir.device, "DATA1", "SS: 3\nS: 5\nALIAS: 20 5\n", "s");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->Get(20), set->Get(5));
  EXPECT_EQ(set->CountSounds(), 1);
  // Deleting the target empties the alias too: no slot names a freed sound.
  ASSERT_EQ(PlaySoundID(set.get(), 20, SoundContinual), 1);
  EXPECT_EQ(DeleteSoundID(set.get(), 5), 1);
  EXPECT_EQ(set->Get(20), nullptr);
  EXPECT_EQ(dir.device.OpenVoices(), 0);  // the playing sound was stopped and closed
  EXPECT_EQ(PlaySoundID(set.get(), 20, SoundSync), 0);
  EXPECT_EQ(DeleteSoundID(set.get(), 5), 0);
  EXPECT_EQ(DeleteSoundID(set.get(), 0), 0);
  EXPECT_EQ(DeleteSoundID(nullptr, 5), 0);
}

TEST(SoundSet, EntriesWrappingRoundReleaseWhatTheyReplace) {
  SoundDir dir;
  for (int id = 5; id <= 7; ++id) dir.Wave(id, 10);
  CaptureOutput out;
  auto set = LoadCreateSoundSetText(&dir.device, "DATA1", "SS: 2\nS: 5 7\n", "s");
  ASSERT_TRUE(set);
  EXPECT_EQ(LoadedIds(*set), (std::vector<int>{7, 6}));
  EXPECT_EQ(dir.device.OpenVoices(), 2);
  EXPECT_NE(out.text.find("WARNING (LoadCreateSoundSet): More entries than the SS: count; slot 0 is replaced"),
            std::string::npos);
}

TEST(SoundSet, PlayModesOnTheVirtualClock) {
  SoundDir dir;
  dir.Wave(5, 250);
  auto set = LoadCreateSoundSetText(&dir.device, "DATA1", "SS: 1\nS: 5\n", "s");
  ASSERT_TRUE(set);
  VirtualAudioDevice& d = dir.device;
  CSoundObject* s = set->Get(5);
  // ID 0 succeeds without sound; unknown IDs and no set fail.
  EXPECT_EQ(PlaySoundID(set.get(), 0, SoundSync), 1);
  EXPECT_EQ(PlaySoundID(set.get(), 6, SoundSync), 0);
  EXPECT_EQ(PlaySoundID(nullptr, 5, SoundSync), 0);
  EXPECT_EQ(d.PlaysStarted(), 0);

  // Synchronous (1, 0 and above 7): the clock moves on by the sound's length, in 100 ms steps.
  for (int mode : {1, 0, 8}) {
    const uint64_t t = d.Now();
    EXPECT_EQ(PlaySoundID(set.get(), 5, mode), 1);
    EXPECT_EQ(d.Now() - t, 300u) << mode;
    EXPECT_FALSE(s->HasCurrentPlay());
  }
  // Continual until stopped; stop with nothing playing succeeds.
  EXPECT_EQ(PlaySoundID(set.get(), 5, SoundContinual), 1);
  d.Sleep(5000);
  EXPECT_EQ(d.Sounding(), 1);
  EXPECT_EQ(PlaySoundID(set.get(), 5, SoundStop), 1);
  EXPECT_EQ(d.Sounding(), 0);
  EXPECT_EQ(PlaySoundID(set.get(), 5, SoundStop), 1);
  // Unsynchronised start, then release-if-done: 0 while playing, 1 at the end, then 0.
  EXPECT_EQ(PlaySoundID(set.get(), 5, SoundUnsync), 1);
  EXPECT_EQ(PlaySoundID(set.get(), 5, SoundReleaseIfDone), 0);
  d.Sleep(250);
  EXPECT_EQ(PlaySoundID(set.get(), 5, SoundReleaseIfDone), 1);
  EXPECT_EQ(PlaySoundID(set.get(), 5, SoundReleaseIfDone), 0);
  // Unsynchronised start, then wait.
  EXPECT_EQ(PlaySoundID(set.get(), 5, SoundUnsync), 1);
  const uint64_t t = d.Now();
  EXPECT_EQ(PlaySoundID(set.get(), 5, SoundWait), 1);
  EXPECT_EQ(d.Now() - t, 300u);
  // Asynchronous: the sound holds no current play, so stop and wait find nothing.
  EXPECT_EQ(PlaySoundID(set.get(), 5, SoundAsync), 1);
  EXPECT_FALSE(s->HasCurrentPlay());
  EXPECT_EQ(PlaySoundID(set.get(), 5, SoundWait), 1);
  EXPECT_EQ(d.Sounding(), 1);
  d.Sleep(250);
  EXPECT_EQ(d.Sounding(), 0);
}

TEST(SoundSet, ASynchronousPlayGivesUpAfterAMinute) {
  SoundDir dir;
  dir.Wave(5, 10);
  auto set = LoadCreateSoundSetText(&dir.device, "DATA1", "SS: 1\nS: 5\n", "s");
  ASSERT_TRUE(set);
  ASSERT_EQ(PlaySoundID(set.get(), 5, SoundContinual), 1);
  const uint64_t t = dir.device.Now();
  EXPECT_EQ(PlaySoundID(set.get(), 5, SoundWait), 1);  // a loop never ends
  EXPECT_EQ(dir.device.Now() - t, 60000u);
  EXPECT_TRUE(set->Get(5)->HasCurrentPlay());
}

TEST(SoundSet, PlayRequestsThatReachASoundAreLogged) {
  SoundDir dir;
  dir.Wave(5, 10);
  auto set = LoadCreateSoundSetText(&dir.device, "DATA1", "SS: 1\nS: 5\n", "s");
  std::string log;
  SetEventCapture(&log);
  PlaySoundID(set.get(), 5, SoundAsync);
  PlaySoundID(set.get(), 0, SoundSync);
  PlaySoundID(set.get(), 6, SoundSync);
  PlaySoundID(set.get(), 5, SoundSync);
  PlaySoundID(set.get(), 5, 0);
  PlaySoundID(set.get(), 5, 9);
  SetEventCapture(nullptr);
  EXPECT_EQ(log, "sound| 5 2\nsound| 5 1\nsound| 5 1\nsound| 5 1\n");
}

// A real wave file from a Debian package, through the loader and the converter.
TEST(SoundObject, LoadsAWaveFileFromTheSystem) {
  const std::string path = "/usr/share/sounds/alsa/Front_Center.wav";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed (alsa-utils)";
  VirtualAudioDevice device;
  auto sound = LoadSoundFile(&device, path);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->Format().formatTag, 1);
  EXPECT_GT(sound->Format().samplesPerSec, 0u);
  EXPECT_EQ(sound->WaveSize(), std::filesystem::file_size(path));
  ASSERT_TRUE(sound->Start(true, false));
  EXPECT_TRUE(sound->WaitDone(60000, 100));
  EXPECT_GT(device.Now(), 500u);  // the file speaks for about a second
}

}  // namespace

namespace {
// korva-tool check names the file and line of a sound set that fails.
TEST(SoundSetCheck, ToolReportsTheFailingLine) {
  SoundDir dir;
  dir.Write("SSET.dat", "QUORVELLIAN914 DATA V1\n# sounds\nSS: 4\nS: 5\n");
  const std::string command = std::string(KORVA_TOOL) + " check --game-dir " + dir.root.string() + " 1";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  pclose(p);
  EXPECT_NE(out.find("DATA1\\SSET.dat:4: ERROR (LoadCreateSoundSet): Could not load sound 5 (DATA1\\5.wav)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("DATA1: 1 error,"), std::string::npos) << out;
}
}  // namespace

/*
 * Checks the player settings file. Its path follows XDG_CONFIG_HOME, the speech setting reads as
 * off when there is no file, and writing the setting keeps the file's other lines and makes any
 * missing directory. XDG_CONFIG_HOME points at a fresh temporary directory for the run and gets
 * its old value back at the end.
 */
#include "platform/PlayerSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PlayerSettings, SpeechIsKeptBesideTheFilesOtherLines) {
  // The process id keeps this directory apart from other runs that share the temporary directory.
  const std::string dir = testing::TempDir() + "korva_settings_" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string kept = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  EXPECT_EQ(PlayerSettingsPath(), dir + "/korva/settings");
  EXPECT_FALSE(ReadSpeechSetting());  // no file yet
  std::string error;
  ASSERT_TRUE(WriteSpeechSetting(true, error)) << error;  // the directory is made
  EXPECT_TRUE(ReadSpeechSetting());
  std::ofstream(PlayerSettingsPath(), std::ios::app) << "volume=3\n";
  ASSERT_TRUE(WriteSpeechSetting(false, error)) << error;
  EXPECT_FALSE(ReadSpeechSetting());
  // The earlier speech line is gone, and the new one follows the kept line.
  EXPECT_EQ(ReadAll(PlayerSettingsPath()), "volume=3\nspeech=off\n");
  // A settings path that cannot be a directory is an error, not a crash.
  std::ofstream(dir + "/file") << "x";
  // The config home is now a plain file, so no settings directory can be made under it.
  setenv("XDG_CONFIG_HOME", (dir + "/file").c_str(), 1);
  EXPECT_FALSE(WriteSpeechSetting(true, error));
  EXPECT_NE(error.find("could not write"), std::string::npos) << error;
  if (old) setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(dir);
}

}  // namespace

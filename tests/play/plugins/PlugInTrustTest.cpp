// The real window asks before it loads a plug-in the player has not trusted.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PlugInFixture.h"
#include "data/Sha256.h"
#include "play/plugins/PlugInManager.h"

namespace {

class PlugInTrustPlay : public PlugInPlay {
 protected:
  void SetUp() override {
    PlugInPlay::SetUp();
    ::setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
    LaunchOptions options;
    options.askPlugInTrust = true;
    SetLaunchOptions(options);
    Scenario("PLUGIN: DATA1\\plugins\\first.so\n");
  }
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    PlugInPlay::TearDown();
  }
  std::string Question() {
    const std::string digest = *Sha256OfFile("DATA1/plugins/first.so");
    return "The scenario asks to load the plug-in DATA1\\plugins\\first.so\n"
           "(DATA1/plugins/first.so, SHA-256 " + digest + ").\n"
           "A plug-in is native code: it runs with your rights and can do anything you can.\n"
           "Load it? ";
  }
};

TEST_F(PlugInTrustPlay, ARefusalLoadsTheScenarioWithoutThePlugIn) {
  Keys({-'x', -'n'});  // only Y or N answers
  std::string loading;
  Start(&loading);
  EXPECT_EQ(loading, Question() + "NO\nWARNING (ReadConfigFile PLUGIN): plug-in refused, "
                                  "DATA1\\plugins\\first.so not loaded\n");
  EXPECT_FALSE(game->plugIns);
  std::string store;
  EXPECT_FALSE(AReadFile(dir_ + "/config/korva/trusted-plugins", store));
}

TEST_F(PlugInTrustPlay, AYesIsRememberedUntilTheLibraryChanges) {
  Keys({-'y'});
  std::string loading;
  Start(&loading);
  EXPECT_EQ(loading, Question() + "YES\n");
  ASSERT_TRUE(game->plugIns);
  EXPECT_EQ(game->plugIns->LoadedCount(), 1);
  std::string store;
  ASSERT_TRUE(AReadFile(dir_ + "/config/korva/trusted-plugins", store));
  EXPECT_NE(store.find(*Sha256OfFile("DATA1/plugins/first.so") + " DATA1/plugins/first.so\n"), std::string::npos);

  // Trusted: the next start asks nothing.
  Start(&loading);
  EXPECT_EQ(loading, "");
  EXPECT_EQ(game->plugIns->LoadedCount(), 1);

  // Another library under the same name asks again. (The loaded one is
  // unlinked first, not overwritten: its code is still mapped.)
  ASSERT_TRUE(ADeleteFile("DATA1\\plugins\\first.so"));
  ASSERT_TRUE(ACopyFile(TestPlugIns + "/second.so", "DATA1\\plugins\\first.so"));
  Keys({-'n'});
  Start(&loading);
  EXPECT_EQ(loading, Question() + "NO\nWARNING (ReadConfigFile PLUGIN): plug-in refused, "
                                  "DATA1\\plugins\\first.so not loaded\n");
}

TEST_F(PlugInTrustPlay, TrustPlugInsAndHeadlessRunsLoadWithoutAsking) {
  LaunchOptions options;  // what the launcher sets for --trust-plugins or --headless
  options.trustPlugIns = true;
  SetLaunchOptions(options);
  std::string loading;
  Start(&loading);
  EXPECT_EQ(loading, "");
  ASSERT_TRUE(game->plugIns);
  EXPECT_EQ(game->plugIns->LoadedCount(), 1);
}

}  // namespace

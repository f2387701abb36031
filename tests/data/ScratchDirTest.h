#pragma once
// A fixture that runs each test in a fresh empty working directory (removed
// afterwards) with everything printed captured in `out`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/Files.h"
#include "text/Output.h"

class ScratchDirTest : public testing::Test {
 protected:
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    oldDir_ = buf;
    std::string pattern = testing::TempDir() + "korva-data-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    SetOutputCapture(&out);
  }
  void TearDown() override {
    SetOutputCapture(nullptr);
    ASSERT_EQ(chdir(oldDir_.c_str()), 0);
    ADeleteDir(dir_);
  }
  static std::string Read(const std::string& path) {
    std::string text;
    AReadFile(path, text);
    return text;
  }

  std::string oldDir_, dir_, out;
};

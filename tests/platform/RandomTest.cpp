#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/LineSink.h"
#include "platform/Random.h"
#include "platform/RandomInt.h"

namespace {

// Records the lines the platform writes; shows debug lines when asked to.
class RecordingLineSink final : public ILineSink {
 public:
  explicit RecordingLineSink(bool debug) : debug_(debug) {}
  void Line(const char* text) override { lines.push_back(text); }
  bool DebugLinesShown() const override { return debug_; }
  void DebugLine(const char* text) override { lines.push_back(std::string("debug: ") + text); }
  std::vector<std::string> lines;

 private:
  bool debug_;
};

// Installs a sink for one test and puts the previous one back.
class SinkScope {
 public:
  explicit SinkScope(ILineSink* sink) : previous_(GetLineSink()) { SetLineSink(sink); }
  ~SinkScope() { SetLineSink(previous_); }

 private:
  ILineSink* previous_;
};

}  // namespace

TEST(Random, SameSeedSameSequenceOnEveryHost) {
  // Reference values of the 15-bit generator for seed 1.
  SeedRandom(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(NextRandom15(), value);
}

TEST(RandomInt, WritesItsErrorAndDebugLinesToTheSink) {
  RecordingLineSink quiet(false), debug(true);
  {
    SinkScope scope(&quiet);
    SeedRandom(1);
    EXPECT_EQ(RandomInt(1, 100), 42);  // 41 % 100 + 1
    EXPECT_EQ(RandomInt(5, 4), 0);
  }
  EXPECT_EQ(quiet.lines, std::vector<std::string>{"ERROR (RandomInt): Min 5 > Max 4"});
  {
    SinkScope scope(&debug);
    SeedRandom(1);
    EXPECT_EQ(RandomInt(-3, -3), -3);
  }
  EXPECT_EQ(debug.lines, std::vector<std::string>{"debug: Modified random number = 4294967293"});
  SinkScope none(nullptr);
  EXPECT_EQ(RandomInt(5, 4), 0);  // no sink: the line is dropped
}

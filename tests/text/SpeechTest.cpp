// What speech says and when: gathered lines, prompts, keys, and the console
// displays that feed it.
#include "text/Speech.h"

#include <gtest/gtest.h>

#include "TextFixture.h"
#include "platform/Keys.h"
#include "text/Output.h"

namespace {

using Texts = std::vector<std::string>;

TEST(SpeechVoice, SaysATurnsLinesOnceWithTheirCountThenThePrompt) {
  RecordingSpeech service;
  SpeechVoice voice(service);
  for (const char* line : {"The rat bites!", "  ", "The rat bites!", "You hit.", "The rat bites!", "----"})
    voice.Line(line);
  voice.BeforeWait("CMD:");
  EXPECT_EQ(service.said, (Texts{"The rat bites! (3 times)", "You hit.", "command"}));
  // The next turn counts afresh.
  voice.Line("The rat bites!");
  voice.AnswerKeys("Y or N");
  voice.BeforeWait("Are you sure? ");
  EXPECT_EQ(service.said.back(), "Are you sure? Y or N");
  EXPECT_EQ(service.said[service.said.size() - 2], "The rat bites!");
}

TEST(SpeechVoice, KeysInterruptAndControlSpaceRepeatsTheLastLine) {
  RecordingSpeech service;
  SpeechVoice voice(service);
  EXPECT_FALSE(voice.Key('A', false));  // nothing said yet: nothing to stop
  EXPECT_TRUE(service.said.empty());
  voice.Line("A goblin appears.");
  voice.BeforeWait("CMD:");
  EXPECT_FALSE(voice.Key(keys::Up, false));
  EXPECT_EQ(service.said.back(), "<cancel>");
  EXPECT_TRUE(voice.Key(' ', true));
  EXPECT_EQ(service.said.back(), "A goblin appears.");
  EXPECT_FALSE(voice.Key(' ', false));  // Space alone is the game's
  // A choice comes after the turn's lines, before the prompt.
  voice.Choice("NAME: Mira");
  voice.Line("Points left 3");
  voice.BeforeWait("");
  EXPECT_EQ(service.said, (Texts{"A goblin appears.", "command", "<cancel>", "A goblin appears.", "<cancel>",
                                 "Points left 3", "NAME: Mira"}));
  EXPECT_TRUE(voice.Key(' ', true));
  EXPECT_EQ(service.said.back(), "NAME: Mira");
}

TEST(SpeechVoice, PromptsAreSaidAsTheEarNeedsThem) {
  const struct {
    const char* prompt;
    const char* keys;
    const char* said;
  } cases[] = {
      {"CMD:", "", "command"},
      {"CMD: LOOK --", "", "command LOOK --"},
      {"  Which one? ", "", "Which one?"},
      {"", "Y or N", "Y or N"},
      {"CHOICE:", "", "CHOICE:"},
      {">", "", "enter text"},
  };
  for (const auto& c : cases) EXPECT_EQ(SpokenPrompt(c.prompt, c.keys), c.said) << c.prompt;
}

// The console feeds speech: lines as they are left, the open line before a
// key wait, said once; what the player types after a prompt is said alone.
TEST(Speech, ConsoleLinesAndPromptsAreSpokenAndLogged) {
  TestScreen screen(40, 5, 20, "main");
  TestScreen sidebar(10, 5, 5, "sidebar");
  auto owned = std::make_unique<RecordingSpeech>();
  RecordingSpeech& service = *owned;
  SetSpeech(std::move(owned));
  std::string events;
  SetEventCapture(&events);
  SetOutput(&screen.display);
  PrintLine("Welcome.");
  sidebar.display.WriteWrapped("H.P.=0024", true);  // the status is asked for, not read out
  Print("CMD: ");
  SpeakBeforeKeyWait();
  SpeakBeforeKeyWait();  // the same prompt is not said twice
  PrintLine("EAST");
  SpeakNote("water");
  SpeakAnswerKeys("Y or N");
  Print("Are you sure you wish to exit? ");
  SpeakBeforeKeyWait();
  EXPECT_EQ(service.said, (Texts{"Welcome.", "command", "EAST", "water", "Are you sure you wish to exit? Y or N"}));
  EXPECT_EQ(events,
            "speech| Welcome.\nspeech| command\nspeech| EAST\nspeech| water\n"
            "speech| Are you sure you wish to exit? Y or N\n");
  // Without speech nothing is said or logged.
  SetSpeech(nullptr);
  events.clear();
  PrintLine("NO");
  SpeakBeforeKeyWait();
  EXPECT_EQ(events, "");
  SetEventCapture(nullptr);
  SetOutput(nullptr);
}

TEST(Speech, AFailedServiceIsDroppedAndTheGameGoesOn) {
  TestScreen screen(40, 5, 20, "main");
  auto owned = std::make_unique<RecordingSpeech>();
  owned->failure = "the speech service stopped answering";
  SetSpeech(std::move(owned));
  SetOutput(&screen.display);
  testing::internal::CaptureStderr();
  PrintLine("A line.");
  SpeakBeforeKeyWait();
  SpeakBeforeKeyWait();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            SpeechUnavailableLine("the speech service stopped answering") + "\n");
  EXPECT_FALSE(SpeechOn());
  SetOutput(nullptr);
}

}  // namespace

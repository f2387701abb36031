// The demo scenario's scripts and triggers load and behave as the demo
// describes (map 1, the Vale, 24 x 18 cells).
#include "ScriptTestSupport.h"

namespace {
// The demo scenario lives one directory above the test data root, so its path is built from
// KORVA_TEST_DATA and not from the fixture directory.
std::string DemoDir() { return std::string(KORVA_TEST_DATA) + "/../demo"; }
}  // namespace

// Start script 1 runs twice: the first run prints the three welcome lines, the second only the
// back-in-the-Vale line. The milestone at (5, 6) gives its full text on the first visit and a
// one-line reminder on the second. The coin at (2, 8) prints only on the first visit. The two
// garden steps together give a single line.
TEST(Demo, StartScriptSignCoinAndGarden) {
  InDirectory dir(DemoDir());
  FakeInput::Install();
  FakeWorld world;
  // The cell map is sized to the demo map's 24 by 18 cells instead of the fake world's 10 by 10
  // default, so cells such as (16, 12) are in range for the trigger loader.
  world.cells = TriggerCellArray(24, 18);
  ScriptContext game(&world, 1);
  Capture capture;
  game.triggerListNumber = 1;
  // The list must be loaded before any step, since CheckTriggers reads it from the context; the
  // number set just above picks trigger list 1.
  ASSERT_TRUE(LoadTriggerList(game));
  ASSERT_TRUE(RunScriptNumber(game, 1, ScriptTypeStart));
  ASSERT_TRUE(RunScriptNumber(game, 1, ScriptTypeStart));
  // The fake world's position is set before the check, so a trigger script that asks the world
  // where the party stands sees the cell being checked.
  auto step = [&](int x, int y) {
    world.partyX = x;
    world.partyY = y;
    CheckTriggers(game, x, y);
  };
  step(5, 6);
  step(5, 6);
  step(2, 8);
  step(2, 8);
  step(16, 12);
  world.moveAction = 0;  // passing a turn inside the garden
  step(16, 12);
  EXPECT_EQ(capture.text,
            "Welcome to the Vale of Korva. Walk the paths with the arrow keys.\n"
            "The slime king in the Mossy Cave keeps the vale in fear: slay him and the vale is free. "
            "Brother Aldo by the cottage, north-east of here, knows the way (T talks).\n"
            "You eat a loaf of bread every 80 turns (FOOD, on the right). Greta's stall, just south-west, "
            "sells bread; Sister Ilse beside her heals for gold (O offers).\n"
            "You are back in the Vale.\n"
            "An old milestone leans by the path. It reads: KORVA - founded in the year of the long winter.\n"
            "Someone has scratched a small arrow under the words, pointing east.\n"
            "The milestone still reads KORVA. The arrow points east.\n"
            "Something glints between the cobbles: an old copper coin.\n"
            "You pocket it. (It is worth nothing, but it is pretty.)\n"
            "Birds sing in the walled garden.\n");
  // Puts back the hooks that FakeInput::Install replaced, so later tests do not read from the fake
  // queues.
  ResetScriptInputOutput();
}

// Each queued line is echoed by FakeInput::Line after the script's "> " prompt. "Well" finds the
// WELL answer although its case differs, "weather" gets the fallback reply, and "byebye" ends the
// talk. A second run on the same context greets differently, and an empty answer ends it at once.
TEST(Demo, VillagerConversation) {
  InDirectory dir(DemoDir());
  FakeInput::Install();
  for (const char* line : {"hello", "Well", "weather", "name", "byebye"}) FakeInput::Lines().push_back(line);
  FakeWorld world;
  ScriptContext game(&world, 1);
  Capture capture;
  // The reply to "name" uses the fake world's ActiveCharName, which always returns the same name
  // as the villager's.
  ASSERT_TRUE(RunScriptNumber(game, 10, ScriptTypeConv));
  EXPECT_EQ(capture.text,
            "The villager Aino looks up from her work.\n"
            "'Hello, stranger. Ask me about the WELL, the ROAD or my NAME.'\n"
            "> hello\n'Hello to you too.'\n"
            "> Well\n'The well is north of the square. Its water is sweet.'\n"
            "> weather\n'I know nothing about that.'\n"
            "> name\n'I am Aino. And you are Aino, I think.'\n"
            "> byebye\n'Farewell, and mind the garden gate.'\n");
  capture.text.clear();
  FakeInput::Lines().push_back("");
  ASSERT_TRUE(RunScriptNumber(game, 10, ScriptTypeConv));
  EXPECT_EQ(capture.text,
            "The villager Aino looks up from her work.\n'Back again? Ask away.'\n> \n"
            "Aino nods and returns to her work.\n");
  ResetScriptInputOutput();
}

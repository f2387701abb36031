// The reversal list: temporary changes undone last to first when the map is
// left, with a line for every step that cannot be done.
#include <gtest/gtest.h>

#include "play/maps/Maps.h"
#include "data/BArraySet.h"
#include "play/PlayFixture.h"
#include "play/ReverseList.h"
#include "scenario/SoundFixture.h"
#include "scenario/SoundSet.h"

namespace {

// Only kind, ID and reverse action are set here; callers attach the payload (a frame, a creature
// definition or a sound) to the returned entry themselves before pushing it.
RevEntry Entry(uint8_t kind, uint16_t id, uint8_t reverse) {
  RevEntry e;
  e.kind = kind;
  e.id = id;
  e.reverse = reverse;
  return e;
}

// Builds a heap tile with a single frame; each test hands the result straight to a tile set
// through AddNext.
CTile* OneFrameTile(uint16_t frame) {
  auto* t = new CTile;
  t->SetFrameCount(1);
  t->SetFrame(0, frame);
  return t;
}

// Redirects game output into `text` for the life of the object; the destructor detaches the
// capture so later output never reaches a destroyed string.
struct Capture {
  std::string text;
  Capture() { SetOutputCapture(&text); }
  ~Capture() { SetOutputCapture(nullptr); }
};

// Three entries are pushed tile, frame, creature and processed creature, frame, tile; a return of
// 1 with no output means every step succeeded.
TEST(ReverseList, UndoesLastToFirstAndRestoresInPlace) {
  CBArraySet frames;
  ASSERT_TRUE(frames.Init(2, 2, 4, 4, 0));
  CBArray original;
  original.Init(2, 2, 4);
  // The current frame is filled with 7 and the saved one with 9, so reading 9 afterwards shows the
  // saved contents were written back.
  original.Fill(7);
  ASSERT_TRUE(frames.AddArray(1, &original, 0));
  CTileSet tiles;
  ASSERT_TRUE(tiles.Init(4, 0, 0));
  ASSERT_TRUE(tiles.AddNext(5, OneFrameTile(1)));  // made for the map
  CreatureTable creatures(3);
  auto wolf = std::make_unique<CreatureDef>();
  SetQuotedText(wolf->name, "Wolf");
  wolf->maxHp = 30;  // the map's version
  // The address is kept to prove that the restore overwrites the definition already in the table
  // rather than installing a new object.
  const CreatureDef* address = wolf.get();
  creatures.Set(2, std::move(wolf));

  CTCRevList list;
  list.push_back(Entry(RevTile, 5, RevDelete));
  RevEntry frame = Entry(RevFrame, 1, RevRestore);
  frame.frame = std::make_unique<CBArray>();
  frame.frame->Init(2, 2, 4);
  frame.frame->Fill(9);
  list.push_back(std::move(frame));
  RevEntry def = Entry(RevCreatureDef, 2, RevRestore);
  def.creature = std::make_unique<CreatureDef>();
  SetQuotedText(def.creature->name, "Dog");
  def.creature->maxHp = 8;
  list.push_back(std::move(def));

  RevTargets t;
  t.frames = &frames;
  t.tiles = &tiles;
  t.creatures = &creatures;
  Capture out;
  EXPECT_EQ(ProcessTCRevList(&list, t), 1);
  EXPECT_EQ(out.text, "");
  EXPECT_EQ(tiles.FindIndex(5), -1);
  EXPECT_EQ(frames.Get(1)[0], 9);
  ASSERT_EQ(creatures.Find(2), address);  // creatures pointing at it stay valid
  EXPECT_EQ(*creatures.Find(2)->name, "Dog");
  EXPECT_EQ(creatures.Find(2)->maxHp, 8);
}

// The errors come out in the reverse of the push order, and the first pushed entry still deletes
// tile 6 after five failures, so one failing step does not stop the rest; any failure makes the
// result 0.
TEST(ReverseList, StepsThatCannotBeDoneAreReportedAndTheRestGoesOn) {
  CTileSet tiles;
  ASSERT_TRUE(tiles.Init(4, 0, 0));
  ASSERT_TRUE(tiles.AddNext(6, OneFrameTile(1)));
  CBArraySet frames;
  ASSERT_TRUE(frames.Init(2, 2, 4, 4, 0));
  CTCRevList list;
  list.push_back(Entry(RevTile, 6, RevDelete));     // done last
  list.push_back(Entry(RevTile, 5, RevDelete));     // not there
  list.push_back(Entry(RevSound, 3, RevDelete));    // no sound set
  list.push_back(Entry(RevFrame, 1, RevRestore));   // not there
  list.push_back(Entry(RevTile, 6, 3));             // unknown reverse type
  list.push_back(Entry(9, 4, RevDelete));           // unknown kind
  RevTargets t;
  t.tiles = &tiles;
  t.frames = &frames;
  Capture out;
  EXPECT_EQ(ProcessTCRevList(&list, t), 0);
  EXPECT_EQ(out.text,
            "ERROR (ProcessTCRevList): Unsupported type 9 for ID 4\n"
            "ERROR (ProcessTCRevList): Unsupported reverse type 3 for tile 6\n"
            "ERROR (ProcessTCRevList): Could not find frame ID 1\n"
            "ERROR (ProcessTCRevList): Missing soundset param\n"
            "ERROR (ProcessTCRevList): Could not delete tile 5\n");
  // Tile 6 is gone even though every later-pushed entry failed before it.
  EXPECT_EQ(tiles.FindIndex(6), -1);
  out.text.clear();
  // A null list is reported and returns 0 without touching the targets.
  EXPECT_EQ(ProcessTCRevList(nullptr, t), 0);
  EXPECT_EQ(out.text, "ERROR (ProcessTCRevList): Missing list parameter\n");
}

TEST(ReverseList, SoundsMadeForTheMapGoAndReplacedOnesComeBack) {
  SoundDir dir;
  dir.Wave(5, 100);
  dir.Wave(6, 200);
  // The set is built from a text definition that lists sounds 5 and 6; sound 6 then counts as made
  // for the map and is deleted by the first entry.
  auto set = LoadCreateSoundSetText(&dir.device, "DATA1", "SS: 3\nS: 5 6\n", "s");
  ASSERT_TRUE(set);
  CSoundObject* made = set->Get(6);
  // A separately loaded object goes into the restore entry for ID 5; its address shows afterwards
  // that the set holds that very object again.
  auto earlier = LoadSoundFile(&dir.device, "DATA1\\6.wav");
  ASSERT_TRUE(earlier);
  CSoundObject* earlierAddress = earlier.get();
  CTCRevList list;
  list.push_back(Entry(RevSound, 6, RevDelete));
  RevEntry replaced = Entry(RevSound, 5, RevRestore);
  replaced.sound = std::move(earlier);
  list.push_back(std::move(replaced));
  // Sound 5 is started in continual mode so the checks below can show that replacing it ends its
  // playback.
  ASSERT_EQ(PlaySoundID(set.get(), 5, SoundContinual), 1);  // the replacement is playing
  RevTargets t;
  t.sounds = set.get();
  EXPECT_EQ(ProcessTCRevList(&list, t), 1);
  EXPECT_EQ(set->Get(5), earlierAddress);
  EXPECT_EQ(set->Get(6), nullptr);
  (void)made;
  EXPECT_EQ(dir.device.OpenVoices(), 1);  // the replacement and the made sound are closed
  // No sound is still playing once the list is processed, although one voice stays open.
  EXPECT_EQ(dir.device.Sounding(), 0);
}

class ReverseListGame : public PlayTest {};

TEST_F(ReverseListGame, LeavingTheMapUndoesItsChangesAndNoRevChangesStay) {
  NewGame();
  CreatureDef* rat = game->scenario.defs.creatures->Find(1);
  ASSERT_NE(rat, nullptr);
  // A script replaced the rat for this map (recorded) and then changed it
  // again with -NOREV (not recorded).
  RevEntry e = Entry(RevCreatureDef, 1, RevRestore);
  e.creature = std::make_unique<CreatureDef>();
  SetQuotedText(e.creature->name, "Rat");
  e.creature->maxHp = rat->maxHp;
  // CreateTCRevList gives the game's reverse list, and the recorded entry holds a copy of the rat
  // with its current maxHp.
  CreateTCRevList(*game)->push_back(std::move(e));
  rat->maxHp = 99;
  // Changing to map 2 processes the list: the rat keeps its address, gets back the recorded maxHp
  // of 4 and the list is released.
  ASSERT_EQ(ChangeMap(*game, 2, 1, 1, true), 1);
  EXPECT_EQ(game->scenario.defs.creatures->Find(1), rat);
  EXPECT_EQ(rat->maxHp, 4);
  EXPECT_EQ(game->revList, nullptr);
  rat->maxHp = 50;  // -NOREV: nothing recorded
  // With the list released on the previous change, nothing undoes the later edit, so 50 survives
  // the return to map 1.
  ASSERT_EQ(ChangeMap(*game, 1, 1, 1, true), 1);
  EXPECT_EQ(rat->maxHp, 50);
}

}  // namespace

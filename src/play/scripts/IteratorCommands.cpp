// The iterators of scripts, kept in TargetValue: the circle iterator walks
// the rings around a centre, the straight-line iterator the cells of a line;
// each call puts the next cell in PositionValue. CheckTarget tests the cell.
#include "play/scripts/IteratorCommands.h"

#include <memory>
#include <string>

#include "graphics/SightLines.h"
#include "graphics/TileEffects.h"
#include "graphics/TileSet.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/scripts/CreatureScripts.h"
#include "play/scripts/GraphicsDefCommands.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "scripting/ScriptPositions.h"
#include "text/Output.h"

namespace {
// The rings around a centre, ring by ring from the north-west cell
// clockwise, as offsets from the centre.
class CircleIterator : public ScriptOwnedObject {
 public:
  // The walk starts on ring 1 with index 0, so the first Next gives the first cell of ring 1. The
  // centre itself is never yielded. StartCircleIterator only builds one with a range of 1 to 5.
  CircleIterator(int x, int y, int range) : centreX(x), centreY(y), range_(range), ring_(RingCells(1)) {}
  // When the current ring is used up, Next moves to the next radius and reloads the ring. The loop
  // also steps over an empty ring. Once radius_ passes range_ it returns false, and it keeps
  // returning false on later calls. For range 2 it gives ring 1, then ring 2, then false.
  bool Next(int* x, int* y) {
    while (index_ >= ring_.size()) {
      if (++radius_ > range_) return false;
      ring_ = RingCells(radius_);
      index_ = 0;
    }
    *x = centreX + ring_[index_].first;
    *y = centreY + ring_[index_].second;
    ++index_;
    // Counts every cell handed out, including cells the caller then passes over as off the map.
    // CentreSeesCell uses it to recognise the first cell.
    ++yielded;
    return true;
  }
  // Public so that CentreSeesCell can draw its line of sight from the centre.
  const int centreX, centreY;
  int yielded = 0;

 private:
  int range_, radius_ = 1;
  std::vector<std::pair<int, int>> ring_;
  size_t index_ = 0;
};

// The line's state: x and y are the start cell (already moved by any -NOSTART), dx and dy are the
// unit step, length is the number of cells to give, and count is the number given so far.
struct LineIterator : ScriptOwnedObject {
  int x = 0, y = 0, dx = 0, dy = 0, length = 0, count = 0;
};

// The result is null when TargetValue holds no iterator, and also when it holds the other kind. So
// a circle step on a line iterator reports "Iterator not created".
template <class T>
T* HeldIterator(ScriptContext& context) {
  if (!context.targetValue.Is(ScriptObjectKind::Iterator)) return nullptr;
  return dynamic_cast<T*>(context.targetValue.owned.get());
}

// The tag of a step and the iterator it steps; none after the command's
// message.
template <class T>
T* StepIterator(ScriptContext& context, ArgCursor& args, int32_t* tag) {
  // The tag is read before the iterator is looked up, so a missing tag returns null without the
  // iterator messages.
  if (!args.NextInt(tag)) return nullptr;
  T* it = HeldIterator<T>(context);
  // A missing map counts as a broken iterator. Callers rely on this check before they dereference
  // game.map.
  if (!it) PrintLine("SCRIPT ERROR (%s): Iterator not created", args.Command());
  else if (!ScriptGame(context).map) PrintLine("SCRIPT ERROR (%s): Error in iterator", args.Command());
  else return it;
  return nullptr;
}

// TargetValue is reset to a fresh ObjectRef first, so nothing from the value it held before
// survives next to the iterator. The shared_ptr it now holds keeps the iterator alive across
// script lines.
void Hold(ScriptContext& context, std::shared_ptr<ScriptOwnedObject> iterator) {
  context.targetValue = ObjectRef();
  context.targetValue.kind = ScriptObjectKind::Iterator;
  context.targetValue.owned = std::move(iterator);
}

// The iteration is over: the iterator is freed and the script jumps.
bool EndIteration(ScriptContext& context, ScriptEngine& engine, int32_t tag, const char* command) {
  // TargetValue is cleared before the jump, so the iterator is gone whether or not the jump works.
  // A later step then reports "Iterator not created".
  context.targetValue = ObjectRef();
  return JumpNumeric(engine, tag, command) || GameFail(engine);
}

// "PC" or "TARGET"; false after the command's message.
bool IteratorStart(ScriptContext& context, const ScriptArg& a, const char* command, int* x, int* y) {
  CGame& game = ScriptGame(context);
  // "TARGET" reads PositionValue once, when the walk starts. Later steps overwrite PositionValue
  // without moving the centre or the start.
  if (a.text == "PC") *x = game.playerX, *y = game.playerY;
  else if (a.text == "TARGET") *x = context.positionX, *y = context.positionY;
  else {
    PrintLine("SCRIPT ERROR (%s): Invalid position %s", command, a.c_str());
    return false;
  }
  return true;
}

bool StartCircleIteratorCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* command = "StartCircleIterator";
  ArgCursor args(line, command);
  if (!args.Need(2)) return GameFail(engine);
  int x = 0, y = 0;
  if (!IteratorStart(context, *args.Next(), command, &x, &y)) return GameFail(engine);
  // The range comes from the number of the second argument and must be 1 to 5.
  const int range = args.Next()->number;
  if (range < 1 || range > 5) return Fail(engine, "StartCircleIterator", "Invalid range %d", range);
  Hold(context, std::make_shared<CircleIterator>(x, y, range));
  return true;
}

bool SetTargetCircleIteratorCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  const char* command = "SetTargetCircleIterator";
  ArgCursor args(line, command);
  int32_t tag = 0;
  CircleIterator* it = StepIterator<CircleIterator>(context, args, &tag);
  if (!it) return GameFail(engine);
  // Cells beyond an edge that does not wrap are passed over.
  for (int passed = 0; passed < 255; ++passed) {
    int x = 0, y = 0;
    if (!it->Next(&x, &y)) return EndIteration(context, engine, tag, command);
    // x and y are passed by pointer and may be changed by BringIntoMap before they are stored.
    // False means the cell is passed over.
    if (BringIntoMap(*game.map, &x, &y, true)) {
      // Positions are stored as 16-bit values.
      context.positionX = int16_t(x);
      context.positionY = int16_t(y);
      return true;
    }
  }
  return true;
}

// Clears TargetValue whatever it holds, so this also ends a straight-line walk.
bool EndCircleIteratorCommand(ScriptContext& context, ScriptEngine&, ScriptLine&) {
  context.targetValue = ObjectRef();
  return true;
}

bool StartSLineIteratorCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  const char* command = "StartSLineIterator";
  ArgCursor args(line, command);
  if (!args.Need(3)) return GameFail(engine);
  // The iterator is built apart from TargetValue. A failure below therefore leaves the previous
  // iterator in place.
  auto it = std::make_shared<LineIterator>();
  if (!IteratorStart(context, *args.Next(), command, &it->x, &it->y)) return GameFail(engine);
  const ScriptArg& direction = *args.Next();
  // Only the first letter counts, so "NORTH" reads as N. Empty text becomes 0 and goes to the
  // error. Each case sets just one of dx and dy, so a line is always horizontal or vertical.
  switch (direction.text.empty() ? 0 : direction.text[0]) {
    case 'N': it->dy = -1; break;
    case 'E': it->dx = 1; break;
    case 'S': it->dy = 1; break;
    case 'W': it->dx = -1; break;
    default:
      return Fail(engine, "StartSLineIterator", "Invalid direction %s", direction.c_str());
  }
  const ScriptArg& distance = *args.Next();
  if (distance.text == "MAP") {
    // MAP uses the height for N and S and the width for E and W. Without a map the length is 0,
    // and the first step ends the walk at once.
    it->length = !game.map ? 0 : it->dy ? game.map->Height() : game.map->Width();
  } else {
    it->length = distance.number;
    if (it->length < 1) return Fail(engine, "StartSLineIterator", "Invalid distance %d", it->length);
  }
  // Each -NOSTART moves the start one more step. The length is not changed, so the far end moves
  // by the same step.
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w != "-NOSTART") return FailInvalidOption(engine, command, w.c_str());
    it->x += it->dx;
    it->y += it->dy;
  }
  Hold(context, std::move(it));
  return true;
}

bool SetTargetSLineIteratorCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  const char* command = "SetTargetSLineIterator";
  ArgCursor args(line, command);
  int32_t tag = 0;
  LineIterator* it = StepIterator<LineIterator>(context, args, &tag);
  if (!it) return GameFail(engine);
  // For example, a start of (5,5) going E with distance 3 gives (5,5), (6,5) and (7,5), and the
  // fourth step jumps.
  if (it->count >= it->length) return EndIteration(context, engine, tag, command);
  // Each cell is computed from the start plus count steps rather than accumulated. So a cell
  // changed by BringIntoMap does not shift the ones after it.
  int x = it->x + it->count * it->dx, y = it->y + it->count * it->dy;
  // count grows before the edge test, so a cell beyond an edge also uses up its place. Any later
  // step then ends the walk.
  ++it->count;
  // The line ends at an edge that does not wrap.
  if (!BringIntoMap(*game.map, &x, &y, true)) return EndIteration(context, engine, tag, command);
  context.positionX = int16_t(x);
  context.positionY = int16_t(y);
  return true;
}

// The view value of the tile on a cell; -1 off the map or without the tile.
int CellView(const CGame& game, int x, int y) {
  // The bounds test comes before map->Tile, so off-map cells never reach the tile lookup.
  if (!game.map || x < 0 || y < 0 || x >= game.map->Width() || y >= game.map->Height()) return -1;
  CTileSet* tiles = const_cast<CTileSet*>(game.TileSetForView());
  const CTile* t = tiles ? tiles->Find(game.map->Tile(x, y)) : nullptr;
  return t ? t->view : -1;
}

// CheckTarget: conditions on the cell at PositionValue; the command jumps
// when all of them hold, and the first that does not ends it.
struct TargetTest {
  CGame& game;
  ScriptContext& context;
  ScriptEngine& engine;
  int x = 0, y = 0;
  bool holds = true;

  // A condition that holds returns true and reading goes on. The first one that fails clears holds
  // and hands the rest of the line to EndOptions, so later conditions are not checked.
  bool Tested(ArgCursor& args, bool held) {
    if (held) return true;
    holds = false;
    return EndOptions(args);
  }
};

bool CreatureOnCell(TargetTest& t, ArgCursor& args, const std::string&) {
  // Only the top entry of the cell counts. A creature under another object does not pass.
  const QEntry* top = TopAt(t.game, t.x, t.y);
  return t.Tested(args, top && top->kind == KindCreature);
}

// -CILOS: the circle iterator's centre sees the cell.
bool CentreSeesCell(TargetTest& t, ArgCursor& args, const std::string&) {
  // Needs a circle iterator in TargetValue. With a line iterator or none, CheckTarget fails.
  const CircleIterator* it = HeldIterator<CircleIterator>(t.context);
  if (!it) return Fail(t.engine, "CheckTarget", "Iterator not created");
  // The first cell lies next to the centre: nothing can stand between.
  // It passes this test only; the conditions after it are still tested.
  CGame& game = t.game;
  int result = LineClear;
  // After the first cell, yielded is 1, so that cell skips the line check. A missing map or tile
  // set also leaves the result LineClear. Only LineBlocked makes the test fail.
  if (it->yielded >= 2 && game.map && game.displays_.tiles)
    CheckMapLine(&result, *game.map, *game.displays_.tiles, it->centreX, it->centreY, t.x, t.y);
  return t.Tested(args, result != LineBlocked);
}

bool PartyOnCell(TargetTest& t, ArgCursor& args, const std::string&) {
  return t.Tested(args, t.x == t.game.playerX && t.y == t.game.playerY);
}

bool CellViewIs(TargetTest& t, ArgCursor& args, const std::string&) {
  // CellView gives -1 off the map or for an unknown tile, and that is compared with the view
  // word's value like any other value.
  const ScriptArg* view = args.Next("-VIEW");
  if (!view) return GameFail(t.engine);
  return t.Tested(args, CellView(t.game, t.x, t.y) == ViewWord(view->text));
}

bool CellIs(TargetTest& t, ArgCursor& args, const std::string&) {
  if (!args.Need(2, "-POS")) return GameFail(t.engine);
  const int px = args.Next()->number, py = args.Next()->number;
  return t.Tested(args, px == t.x && py == t.y);
}

const OptionRow<TargetTest> targetTests[] = {
    {"-CREATURE", CreatureOnCell}, {"-CILOS", CentreSeesCell}, {"-PC", PartyOnCell},
    {"-VIEW", CellViewIs},         {"-POS", CellIs},
};

bool CheckTargetCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* command = "CheckTarget";
  ArgCursor args(line, command);
  const ScriptArg* tag = args.Next();
  if (!tag) return GameFail(engine);
  // The cell tested is PositionValue as it stands when the command runs.
  TargetTest test{ScriptGame(context), context, engine, context.positionX, context.positionY};
  // On false, the option reader has already reported the error.
  if (!ReadOptions(args, test, targetTests)) return false;
  // A failed condition is not an error: the command succeeds without jumping.
  if (!test.holds) return true;
  return JumpText(engine, *tag, command) || GameFail(engine);
}

const GameCommandRow rows[] = {
    {cmd::StartCircleIterator, StartCircleIteratorCommand, "PC|TARGET <range>",
     "starts walking the cells of a circle around the party or the target position"},
    {cmd::SetTargetCircleIterator, SetTargetCircleIteratorCommand, "<tag>",
     "the next cell of the circle becomes the target position; jumps when there is none"},
    {cmd::EndCircleIterator, EndCircleIteratorCommand, kNoArgs, "ends the circle walk"},
    {cmd::StartSLineIterator, StartSLineIteratorCommand, "PC|TARGET <direction> <distance>|MAP [-NOSTART]",
     "starts walking the cells of a straight line"},
    {cmd::SetTargetSLineIterator, SetTargetSLineIteratorCommand, "<tag>",
     "the next cell of the line becomes the target position; jumps when the line is done"},
    {cmd::CheckTarget, CheckTargetCommand, "<tag> [conditions]",
     "jumps when the cell at the target position meets every condition"},
};
}  // namespace

// The span refers to the static table above, so it stays valid for the whole program.
std::span<const GameCommandRow> IteratorCommandRows() { return rows; }

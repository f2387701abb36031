// Vector frames and tiles of the first-person view made, edited and deleted
// by scripts: CreateVFrame, EditVFrame, DeleteVFrame, CreateVTile,
// DeleteVTile. Creations are undone when the map is left unless -NOREV.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

#include "data/DataStrings.h"
#include "platform/Files.h"
#include "play/Game.h"
#include "play/ReverseList.h"
#include "play/scripts/DefinitionCommands.h"
#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptLoader.h"
#include "scripting/Triggers.h"
#include "text/Output.h"
#include "vector/VFrame.h"
#include "vector/VTile.h"

namespace {
bool Fail(ScriptEngine& engine, const std::string& command, const char* fmt, int a = 0, int b = 0) {
  char buf[200];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  PrintLine("SCRIPT ERROR (%s): %s", command.c_str(), buf);
  return GameFail(engine);
}

bool IsOptionWord(const ScriptArg* a) { return a && a->text.rfind('-', 0) == 0; }

template <class T>
bool Record(CGame& game, uint8_t kind, int id, std::unique_ptr<T> old, const char* command, ScriptEngine& engine) {
  RevEntry e;
  e.kind = kind;
  e.id = uint16_t(id);
  e.reverse = old ? RevRestore : RevDelete;
  if constexpr (std::is_same_v<T, VFrame>) e.vectorFrame = std::move(old);
  else e.vectorTile = std::move(old);
  CTCRevList* list = CreateTCRevList(game);
  if (!list) return Fail(engine, command, "Could not initialize reverse list");
  list->push_back(std::move(e));
  return true;
}

// Puts a new object into its set: in place of the one under the ID with
// `replace` (a copy of which is kept in *old), else into an empty slot.
template <class T>
bool PutObject(VSet<T>& set, int id, std::unique_ptr<T> item, bool replace, std::unique_ptr<T>* old,
               const char* command, const char* what, ScriptEngine& engine) {
  if (replace) {
    const T* current = set.Get(uint16_t(id));
    if (!current) return Fail(engine, command, (std::string("Could not find replace ") + what + " %d").c_str(), id);
    auto keep = std::make_unique<T>();
    if constexpr (std::is_same_v<T, VFrame>) {
      if (!InitByCopyVFrame(current, keep.get()))
        return Fail(engine, command, (std::string("Could not get replace ") + what + " %d").c_str(), id);
    } else {
      *keep = *current;
    }
    if (!set.Replace(uint16_t(id), std::move(item)))
      return Fail(engine, command, (std::string("Could not remove replace ") + what + " %d").c_str(), id);
    *old = std::move(keep);
    return true;
  }
  if (id == 0 || set.Get(uint16_t(id)) || !set.AddFree(uint16_t(id), std::move(item)))
    return Fail(engine, command, (std::string("Could not add ") + what + " %d to set").c_str(), id);
  return true;
}

bool CreateVFrameCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = "CreateVFrame";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0, copy = -1, count = 1;
  if (!args.NextInt(&id)) return GameFail(engine);
  bool replace = false, noRev = false;
  std::string load;
  while (args.More()) {
    const std::string w = args.Next()->text;
    const char* o = w.c_str();
    if (w == "-COPY") {
      if (!args.NextInt(&copy, o)) return GameFail(engine);
    } else if (w == "-ECOUNT") {
      if (!args.NextInt(&count, o)) return GameFail(engine);
    } else if (w == "-LOAD") {
      const ScriptArg* a = args.Next(o);
      if (!a) return GameFail(engine);
      load = a->text;
    } else if (w == "-REPLACE") {
      replace = true;
    } else if (w == "-NOREV") {
      noRev = true;
    } else {
      return FailInvalidOption(engine, C, o);
    }
  }
  VFrameSet* set = game.displays_.vectorFrames;
  if (!set) return Fail(engine, C, "Could not get frameset");
  auto frame = std::make_unique<VFrame>();
  if (copy >= 0) {
    const VFrame* from = set->Get(uint16_t(copy));
    if (!from) return Fail(engine, C, "Could not get copy frame %d", copy);
    if (!InitByCopyVFrame(from, frame.get())) return Fail(engine, C, "Could not copy frame %d", copy);
  } else if (!frame->Init(count)) {
    return Fail(engine, C, "Could not init frame");
  }
  if (!load.empty()) {
    // The file's entity lines go into this frame only: a scratch set without
    // slots refuses any frame the file would start.
    const std::string dir = "DATA" + std::to_string(game.scenarioNumber);
    std::string text;
    VFrameSet scratch;
    VFrame* current = frame.get();
    if (!IsScenarioRelativeName(load) || !AReadFile(ScenarioFile(uint16_t(game.scenarioNumber), load), text) ||
        !LoadIntoVFrameSet(dir, text, &scratch, &current) || current != frame.get()) {
      PrintLine("SCRIPT ERROR (CreateVFrame): Could not load %s\\%s", dir.c_str(), load.c_str());
      return GameFail(engine);
    }
  }
  std::unique_ptr<VFrame> old;
  if (!PutObject(*set, id, std::move(frame), replace, &old, C, "frame", engine)) return false;
  if (!noRev && !Record(game, RevVectorFrame, id, std::move(old), C, engine)) return false;
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

bool ReadRgb(ArgCursor& args, const char* option, uint8_t* rgb) {
  if (!args.Need(3, option)) return false;
  for (int i = 0; i < 3; ++i) rgb[i] = uint8_t(args.Next()->number);
  return true;
}

// The stored colour order of images: blue, green, red.
void ToBgr(const uint8_t* rgb, uint8_t* bgr) {
  bgr[0] = rgb[2], bgr[1] = rgb[1], bgr[2] = rgb[0], bgr[3] = 0;
}

uint16_t EntityType(const std::string& w) {
  if (w == "-ELINE") return VELine;
  if (w == "-EBOX") return VEBox;
  if (w == "-EVFILL") return VEVFill;
  if (w == "-EHFILL") return VEHFill;
  if (w == "-ECOLOR") return VEColor;
  if (w == "-EREV") return VERev;
  if (w == "-FRAME") return VEFrame;
  return VEEmpty;
}

bool EditVFrameCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = "EditVFrame";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  VFrameSet* set = game.displays_.vectorFrames;
  if (!set) return Fail(engine, C, "Could not get frameset");
  VFrame* frame = set->Get(uint16_t(id));
  if (!frame) return Fail(engine, C, "Could not find frame %d", id);
  uint8_t colour[3] = {0, 0, 0}, key[3] = {0, 0, 0}, lower[3] = {0, 0, 0};
  bool transparent = true;
  int imageNumber = 1;
  bool ok = true;
  while (ok && args.More()) {
    const std::string w = args.Next()->text;
    const std::string option = std::string(C) + " " + w;
    const char* o = w.c_str();
    int32_t n = 0;
    if (const uint16_t type = EntityType(w)) {
      const int values = type == VEColor ? 3 : type == VEFrame ? 1 : 4;
      if (!args.Need(values, o)) {
        ok = GameFail(engine);
        break;
      }
      int v[4] = {0, 0, 0, 0};
      for (int i = 0; i < values; ++i) v[i] = args.Next()->number;
      VEntity* e = frame->FirstFree();
      if (!e) {
        ok = Fail(engine, option, "Could not add to frame");
        break;
      }
      e->type = type;
      if (type == VEColor) {
        for (int i = 0; i < 3; ++i) e->rgb[i] = uint8_t(v[i]);
      } else if (type == VEFrame) {
        e->u[0] = uint16_t(v[0]);
      } else if (type == VERev) {
        e->b = uint8_t((v[0] ? VRevX1 : 0) | (v[1] ? VRevY1 : 0) | (v[2] ? VRevX2 : 0) | (v[3] ? VRevY2 : 0));
      } else {
        for (int i = 0; i < 4; ++i) e->c[i] = int16_t(v[i]);
      }
    } else if (w == "-COLOR" || w == "-TCOLOR" || w == "-MINCOLOR") {
      ok = ReadRgb(args, o, w == "-COLOR" ? colour : w == "-TCOLOR" ? key : lower) || GameFail(engine);
    } else if (w == "-TRANSP") {
      ok = args.NextInt(&n, o) || GameFail(engine);
      transparent = n != 0;
    } else if (w == "-REPCOLOR") {
      uint8_t from[3];
      if (!(ok = ReadRgb(args, o, from) || GameFail(engine))) break;
      if (!ReplaceVFColor(frame, from, colour)) {
        PrintLine("SCRIPT ERROR (EditVFrame -REPCOLOR): Could not replace color %d %d %d for frame %d", from[0],
                  from[1], from[2], id);
        ok = GameFail(engine);
      }
    } else if (w == "-GETIMAGE") {
      ok = args.NextInt(&n, o) || GameFail(engine);
      imageNumber = n;
    } else if (w == "-ILOAD" || w == "-REPICOLOR" || w == "-ADJICOLORS" || w == "-SETIGREY") {
      CBArray* image = GetFrameImage(frame, imageNumber);
      if (!image) {
        ok = Fail(engine, option, "Could not get image number %d for frame %d", imageNumber, id);
        break;
      }
      uint8_t bkey[4];
      ToBgr(key, bkey);
      if (w == "-ILOAD") {
        const ScriptArg* a = args.Next(o);
        CBArray loaded;
        if (!a) {
          ok = GameFail(engine);
        } else if (!IsScenarioRelativeName(a->text) ||
                   !loaded.Load(ScenarioFile(uint16_t(game.scenarioNumber), a->text))) {
          PrintLine("SCRIPT ERROR (EditVFrame -ILOAD): Could not load %s", a->c_str());
          ok = GameFail(engine);
        } else {
          image->Swap(loaded);
        }
      } else if (w == "-REPICOLOR") {
        uint8_t from[3], bfrom[4], bto[4];
        if (!(ok = ReadRgb(args, o, from) || GameFail(engine))) break;
        ToBgr(from, bfrom);
        ToBgr(colour, bto);
        image->ReplaceColour(bfrom, bto);
      } else if (w == "-ADJICOLORS") {
        if (!args.Need(4, o)) {
          ok = GameFail(engine);
          break;
        }
        const std::string kind = args.Next()->text;
        float f[3];
        for (float& x : f) x = float(std::atof(args.Next()->c_str()));
        if (kind != "A" && kind != "M") {
          PrintLine("SCRIPT ERROR (EditVFrame -ADJICOLORS): Invalid type: %s", kind.c_str());
          ok = GameFail(engine);
          break;
        }
        // Factors are given red, green, blue; the image holds blue first.
        const float bgr[3] = {f[2], f[1], f[0]};
        uint8_t blower[4];
        ToBgr(lower, blower);
        const bool limits = lower[0] || lower[1] || lower[2];
        const int multiply = kind == "M";
        const int done = limits ? CBAAdjustAllColorsEx(image, multiply, bgr, 3, transparent ? bkey : nullptr, blower)
                                : CBAAdjustAllColors(image, multiply, bgr, 3, transparent ? bkey : nullptr);
        if (!done) ok = Fail(engine, option, "Adjustment failed for frame %d", id);
      } else {
        const float weights[4] = {1.0f, 1.0f, 1.0f, -1.0f};
        const uint8_t level = key[0] == key[1] && key[1] == key[2] ? key[0] : 0;
        if (!CBASetGreyscale(image, weights, 4, level)) ok = Fail(engine, option, "Adjustment failed for frame %d", id);
      }
    } else {
      ok = FailInvalidOption(engine, C, o);
    }
  }
  game.redrawPending = true;
  context.needRedraw = true;
  return ok;
}

int VViewWord(const std::string& w) {
  if (w == "UNBLOCKED") return 1;
  if (w == "BLOCKED") return 2;
  if (w == "CLEAR") return 3;
  return int(std::strtol(w.c_str(), nullptr, 10));
}

bool CreateVTileCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = "CreateVTile";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0, copy = -1, rows = 1, cols = 1;
  if (!args.NextInt(&id)) return GameFail(engine);
  bool replace = false, noRev = false;
  const int settings = args.Position();
  // First pass: what the tile is made from (the settings are skipped).
  while (args.More()) {
    const std::string w = args.Next()->text;
    const char* o = w.c_str();
    if (w == "-COPY") {
      if (!args.NextInt(&copy, o)) return GameFail(engine);
    } else if (w == "-FPCOUNT") {
      if (!args.NextInt(&rows, o)) return GameFail(engine);
    } else if (w == "-FCOUNT") {
      if (!args.NextInt(&cols, o)) return GameFail(engine);
    } else if (w == "-REPLACE") {
      replace = true;
    } else if (w == "-NOREV") {
      noRev = true;
    } else if (w == "-FRAME") {
      if (!args.Need(3, o)) return GameFail(engine);
      for (int i = 0; i < 3; ++i) args.Next();
    } else if (w == "-FRAMES" || w == "-CONDIR") {
      if (!args.Need(w == "-CONDIR" ? 2 : 1, o)) return GameFail(engine);
      while (args.More() && !IsOptionWord(args.Peek())) args.Next();
    } else if (w == "-NAME" || w == "-VIEW" || w == "-TERRAIN" || w == "-GID" || w == "-CONARRAY" || w == "-CONDF") {
      if (!args.Next(o)) return GameFail(engine);
    } else {
      return FailInvalidOption(engine, C, o);
    }
  }
  VTileSet* set = game.displays_.vectorTileSet;
  if (!set) return Fail(engine, C, "Could not get tileset");
  auto tile = std::make_unique<VTile>();
  if (copy >= 0) {
    const VTile* from = set->Get(uint16_t(copy));
    if (!from) return Fail(engine, C, "Could not get copy tile %d", copy);
    *tile = *from;
  } else if (!tile->InitGrid(rows, cols)) {
    return Fail(engine, C, "Could not init tile %d", id);
  }
  VTile* made = tile.get();
  std::unique_ptr<VTile> old;
  if (!PutObject(*set, id, std::move(tile), replace, &old, C, "tile", engine)) return false;
  if (!noRev && !Record(game, RevVectorTile, id, std::move(old), C, engine)) return false;
  ArgCursor again(line, C, settings);
  auto setCell = [&](int row, int col, int f, const char* option) {
    if (row < 0 || col < 0 || row >= made->rows || col >= made->cols)
      return Fail(engine, option, "Could not add frame %d to tile %d", f, id);
    made->frames[size_t(row) * size_t(made->cols) + size_t(col)] = uint16_t(f);
    return true;
  };
  while (again.More()) {
    const std::string w = again.Next()->text;
    if (w == "-COPY" || w == "-FPCOUNT" || w == "-FCOUNT") {
      again.Next();
    } else if (w == "-FRAME") {
      const int r = again.Next()->number, c = again.Next()->number, f = again.Next()->number;
      if (!setCell(r, c, f, "CreateVTile -FRAME")) return false;
    } else if (w == "-FRAMES") {
      // The row's cells from its first column on.
      const int r = again.Next()->number;
      for (int c = 0; again.More() && !IsOptionWord(again.Peek()); ++c)
        if (!setCell(r, c, again.Next()->number, "CreateVTile -FRAMES")) return false;
    } else if (w == "-NAME") {
      made->name = again.Next()->text;
    } else if (w == "-VIEW") {
      made->view = uint16_t(VViewWord(again.Next()->text));
    } else if (w == "-TERRAIN") {
      made->terrain = ParseTerrainClass(again.Next()->c_str());
    } else if (w == "-GID") {
      made->effect = uint16_t(again.Next()->number);
    } else if (w == "-CONARRAY") {
      const int n = again.Next()->number;
      if (n < 0 || n > MaxVTileRemaps) return Fail(engine, "CreateVTile -CONARRAY", "Could not init/reinit to size %d", n);
      made->remaps.assign(size_t(n), VTileRemap());
    } else if (w == "-CONDF") {
      const std::string word = again.Next()->text;
      if (word == "EMPTY") made->unmatched = 0;
      else if (word == "POS") made->unmatched = 1;
      else {
        PrintLine("SCRIPT ERROR (CreateVTile -CONDF): Invalid type: %s", word.c_str());
        return GameFail(engine);
      }
    } else if (w == "-CONDIR") {
      const int entry = again.Next()->number, row = again.Next()->number;
      if (entry < 0 || entry >= int(made->remaps.size()))
        return Fail(engine, "CreateVTile -CONDIR", "Could not get condition %d", entry);
      VTileRemap& r = made->remaps[size_t(entry)];
      r.row = uint8_t(row);
      r.facingMask = 0;
      while (again.More() && !IsOptionWord(again.Peek())) {
        const std::string d = again.Next()->text;
        const uint8_t bit = d == "N" ? 1 : d == "E" ? 2 : d == "S" ? 4 : d == "W" ? 8 : 0;
        if (!bit) {
          PrintLine("SCRIPT ERROR (CreateVTile -CONDIR): Invalid dir: %s", d.c_str());
          return GameFail(engine);
        }
        r.facingMask |= bit;
      }
    }
  }
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

bool DeleteVectorCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const bool frame = line.command == cmd::DeleteVFrame;
  const char* C = frame ? "DeleteVFrame" : "DeleteVTile";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  if (frame && !game.displays_.vectorFrames) return Fail(engine, C, "Could not get frameset");
  const int ok = frame ? DeleteVFrame(game.displays_.vectorFrames, uint16_t(id))
                       : DeleteVTile(game.displays_.vectorTileSet, uint16_t(id));
  if (!ok) return Fail(engine, C, "Could not delete ID %d", id);
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

const GameCommandRow rows[] = {
    {cmd::CreateVFrame, CreateVFrameCommand}, {cmd::EditVFrame, EditVFrameCommand},
    {cmd::DeleteVFrame, DeleteVectorCommand}, {cmd::CreateVTile, CreateVTileCommand},
    {cmd::DeleteVTile, DeleteVectorCommand},
};
}  // namespace

std::span<const GameCommandRow> VectorDefCommandRows() { return rows; }

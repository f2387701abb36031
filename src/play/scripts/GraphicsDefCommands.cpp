// Frames, tiles and sounds made, edited and deleted by scripts: CreateFrame,
// EditFrame, DeleteFrame, CreateTile, DeleteTile, CreateSound, DeleteSound.
// A creation is undone when the map is left (the reversal list) unless it
// was made with -NOREV.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/BArraySet.h"
#include "data/DataStrings.h"
#include "platform/Backend.h"
#include "play/Game.h"
#include "play/ReverseList.h"
#include "play/scripts/CreateOptions.h"
#include "play/scripts/DefinitionCommands.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/SoundSet.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptLoader.h"
#include "scripting/Triggers.h"
#include "text/Output.h"

namespace {
bool Fail(ScriptEngine& engine, const char* command, const std::string& what) {
  PrintLine("SCRIPT ERROR (%s): %s", command, what.c_str());
  return GameFail(engine);
}

std::string Format(const char* fmt, int a, int b = 0, int c = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

// A file of the scenario directory named by a script; names that leave the
// directory are refused.
bool ScenarioPath(const CGame& game, const std::string& name, std::string* path) {
  if (!IsScenarioRelativeName(name)) return false;
  *path = ScenarioFile(uint16_t(game.scenarioNumber), name);
  return true;
}

// Appends the reverse entry of a creation to the current map's list.
bool AddReverse(CGame& game, RevEntry entry) {
  CTCRevList* list = CreateTCRevList(game);
  if (!list) return false;
  list->push_back(std::move(entry));
  return true;
}

uint16_t PlayerFrame(const CGame& game) { return game.pc ? game.pc->def.tile : 0; }

// ---- frames

bool LoadPicture(CGame& game, const std::string& name, CBArray* out, const char* command, ScriptEngine& engine,
                 const CBArraySet& frames, bool* failed) {
  *failed = true;
  std::string path;
  CBArray loaded;
  if (!ScenarioPath(game, name, &path) || !loaded.Load(path)) return Fail(engine, command, "Could not load " + name);
  int w = 0, h = 0, e = 0;
  frames.GetDims(&w, &h, &e);
  if (loaded.Width() != w || loaded.Height() != h || loaded.ElementSize() != e) {
    char buf[200];
    const bool edit = std::string(command) == "EditFrame -LOAD";
    std::snprintf(buf, sizeof buf, "%s %d %d %d do not match %d %d %d", edit ? "Dims" : "Load dims", loaded.Height(),
                  loaded.Width(), loaded.ElementSize(), h, w, e);
    return Fail(engine, command, buf);
  }
  out->CopyBytes(loaded.GetData());
  *failed = false;
  return true;
}

bool CreateFrameCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = "CreateFrame";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  CreateOptions opt;
  if (!ReadCreateOptions(args, engine, CreateCopy | CreateLoad, {}, &opt)) return false;
  if (opt.copyPC) opt.copy = PlayerFrame(game);
  CBArraySet* frames = game.displays_.frames;
  if (!frames) return Fail(engine, C, "Could not get frameset");
  int w = 0, h = 0, e = 0;
  frames->GetDims(&w, &h, &e);
  CBArray frame;
  if (!frame.Init(w, h, e)) return Fail(engine, C, "Could not init frame");
  frame.Fill(0);
  if (opt.hasCopy) {
    const uint8_t* source = frames->Get(uint16_t(opt.copy));
    if (!source) return Fail(engine, C, Format("Could not get copy frame %d", opt.copy));
    if (!frame.CopyBytes(source)) return Fail(engine, C, Format("Could not copy frame %d", opt.copy));
  }
  bool failed = false;
  if (!opt.load.empty() && !LoadPicture(game, opt.load, &frame, C, engine, *frames, &failed)) return false;
  RevEntry rev;
  rev.kind = RevFrame;
  rev.id = uint16_t(id);
  if (opt.replace) {
    const int index = id ? frames->FindIndex(uint16_t(id)) : -1;
    if (index < 0) return Fail(engine, C, Format("Could not find replace frame %d", id));
    auto old = std::make_unique<CBArray>();
    CBArray view;
    if (!frames->ViewAt(index, &view) || !old->InitByCopy(view))
      return Fail(engine, C, Format("Could not get replace frame %d", id));
    view.Detach();
    if (!frames->ReplaceAt(index, uint16_t(id), &frame))
      return Fail(engine, C, Format("Could not remove replace frame %d", id));
    rev.reverse = RevRestore;
    rev.frame = std::move(old);
  } else {
    // A second frame under an ID already used would never be found.
    if (id == 0 || frames->FindIndex(uint16_t(id)) >= 0 || !frames->AddArray(uint16_t(id), &frame, 0))
      return Fail(engine, C, Format("Could not add frame %d to frameset", id));
    rev.reverse = RevDelete;
  }
  if (!opt.noRev && !AddReverse(game, std::move(rev))) return Fail(engine, C, "Could not add reverse record to list");
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

// The frame of an EditFrame option that names another frame.
const uint8_t* OtherFrame(CGame& game, const ScriptArg& a, const char* option, ScriptEngine& engine, int* id) {
  CBArraySet* frames = game.displays_.frames;
  *id = a.text == "PC" ? PlayerFrame(game) : a.number;
  const uint8_t* data = frames->Get(uint16_t(*id));
  if (!data) Fail(engine, option, Format("Could not find frame %d", *id));
  return data;
}

bool ReadColour(ArgCursor& args, const char* option, uint8_t* bgr) {
  if (!args.Need(3, option)) return false;
  const int r = args.Next()->number, g = args.Next()->number, b = args.Next()->number;
  bgr[0] = uint8_t(b);
  bgr[1] = uint8_t(g);
  bgr[2] = uint8_t(r);
  bgr[3] = 0;
  return true;
}

int MirrorType(const std::string& w) {
  switch (w.empty() ? 0 : w[0]) {
    case 'F': return 6;
    case 'H': return 4;
    case 'L': return 5;
    case 'R': return 3;
    case 'V': return 2;
    default: return int(std::strtol(w.c_str(), nullptr, 10));
  }
}

bool EditFrameCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = "EditFrame";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  CBArraySet* frames = game.displays_.frames;
  if (!frames) return Fail(engine, C, "Could not get frameset");
  const int index = id ? frames->FindIndex(uint16_t(id)) : -1;
  if (index < 0) return Fail(engine, C, Format("Could not find frame %d", id));
  CBArray frame;
  if (!frames->ViewAt(index, &frame)) return Fail(engine, C, Format("Could not get frame %d", id));
  const int H = frame.Height();
  uint8_t colour[4] = {0, 0, 0, 0}, key[4] = {0, 0, 0, 0};
  bool ok = true;
  // The edits go straight into the set's buffer; displays are told once.
  while (ok && args.More()) {
    const std::string w = args.Next()->text;
    const std::string option = std::string(C) + " " + w;
    const char* o = option.c_str();
    if (w == "-COLOR" || w == "-TCOLOR") {
      ok = ReadColour(args, w.c_str(), w == "-COLOR" ? colour : key);
      if (!ok) GameFail(engine);
    } else if (w == "-COPYCOLOR") {
      if (!(ok = args.Need(3, w.c_str()))) {
        GameFail(engine);
        break;
      }
      const ScriptArg& f = *args.Next();
      const int x = args.Next()->number, y = args.Next()->number;
      int other = 0;
      const int oi = frames->FindIndex(uint16_t(other = f.number));
      CBArray src;
      if (oi < 0) ok = Fail(engine, o, Format("Could not find frame %d", other));
      else if (!frames->ViewAt(oi, &src)) ok = Fail(engine, o, Format("Could not get frame %d", other));
      else if (!src.Inside(x, y) || !src.GetElement(colour, x, H - 1 - y))
        ok = Fail(engine, o, Format("Could not get pixel %d %d from frame %d", x, y, other));
      src.Detach();
    } else if (w == "-PIXELS") {
      while (ok && args.More() && args.Peek()->text.rfind('-', 0) != 0) {
        const int x = args.Next()->number;
        if (!args.More() || args.Peek()->text.rfind('-', 0) == 0) {
          ok = Fail(engine, o, "Uneven number of args");
          break;
        }
        const int y = args.Next()->number;
        if (!frame.Inside(x, H - 1 - y) || !frame.SetElement(colour, x, H - 1 - y))
          ok = Fail(engine, o, Format("Could not set pixel for frame %d at %d %d", id, x, y));
      }
    } else if (w == "-REPCOLOR") {
      uint8_t from[4];
      if (!(ok = ReadColour(args, w.c_str(), from))) GameFail(engine);
      else if (!frame.ReplaceColour(from, colour)) {
        char buf[120];
        std::snprintf(buf, sizeof buf, "Could not replace color %d %d %d for frame %d", from[2], from[1], from[0], id);
        ok = Fail(engine, o, buf);
      }
    } else if (w == "-COPY" || w == "-TCOPY") {
      const ScriptArg* a = args.Next(w.c_str());
      if (!a) {
        ok = GameFail(engine);
        break;
      }
      int other = 0;
      const uint8_t* data = OtherFrame(game, *a, o, engine, &other);
      if (!data) {
        ok = false;
        break;
      }
      CBArray src;
      src.SetDims(frame.Width(), H, frame.ElementSize());
      src.AttachView(const_cast<uint8_t*>(data));
      const int done = w == "-COPY" ? frame.CopyBytes(data) : frame.OverlayFrom(src, key);
      src.Detach();
      if (!done) ok = Fail(engine, o, Format("Could not copy into frame %d", id));
    } else if (w == "-COPYSEC") {
      if (!(ok = args.Need(7, w.c_str()))) {
        GameFail(engine);
        break;
      }
      int v[7];
      for (int& k : v) k = args.Next()->number;
      const int oi = frames->FindIndex(uint16_t(v[0]));
      CBArray src;
      if (oi < 0) {
        ok = Fail(engine, o, Format("Could not find frame %d", v[0]));
      } else if (!frames->ViewAt(oi, &src)) {
        ok = Fail(engine, o, Format("Could not get frame %d", v[0]));
      } else {
        // Rows count from the top in the script and from the bottom in the
        // buffer. The block is clipped to this frame; a source corner
        // outside the other frame is refused.
        const int sy1 = H - 1 - v[4], sy2 = H - 1 - v[6];
        const int rows = std::abs(v[6] - v[4]) + 1;
        const int destY = H - rows - v[2];
        if (!frame.CopyRegion(src, v[1], destY, v[3], sy1, v[5], sy2))
          ok = Fail(engine, o, Format("Could not copy into frame %d", id));
      }
      src.Detach();
    } else if (w == "-MIRROR") {
      const ScriptArg* a = args.Next(w.c_str());
      if (!a) {
        ok = GameFail(engine);
        break;
      }
      if (!frame.Mirror(MirrorType(a->text))) ok = Fail(engine, o, Format("Could not rescan for frame %d", id));
    } else if (w == "-LOAD") {
      const ScriptArg* a = args.Next(w.c_str());
      bool failed = false;
      if (!a) ok = GameFail(engine);
      else if (!LoadPicture(game, a->text, &frame, o, engine, *frames, &failed)) ok = false;
    } else {
      ok = FailInvalidOption(engine, C, w.c_str());
    }
  }
  frame.Detach();
  frames->Touch();
  game.redrawPending = true;
  context.needRedraw = true;
  return ok;
}

// ---- tiles


bool CreateTileCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = "CreateTile";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  CTileSet* tiles = game.displays_.tiles;
  if (!tiles) return Fail(engine, C, "Could not get tileset");
  // First pass: what the tile is made from; the settings wait for the second.
  CreateOptions opt;
  int32_t count = 1;
  const int settings = args.Position();
  const CreateOptionRow own[] = {
      {"-FCOUNT", 1, &count}, {"-FRAME", 2}, {"-NAME", 1}, {"-VIEW", 1}, {"-TERRAIN", 1}, {"-GID", 1},
  };
  if (!ReadCreateOptions(args, engine, CreateCopy, own, &opt)) return false;
  auto tile = std::make_unique<CTile>();
  if (opt.hasCopy) {
    const int ci = tiles->FindIndex(uint16_t(opt.copy));
    if (ci < 0) return Fail(engine, C, Format("Could not get copy tile %d", opt.copy));
    tile->CopyFrom(*tiles->GetAt(ci));
  } else if (count < 1 || count > MaxTileFrames || !tile->SetFrameCount(count)) {
    return Fail(engine, C, Format("Could not init tile %d", id));
  }
  RevEntry rev;
  rev.kind = RevTile;
  rev.id = uint16_t(id);
  CTile* made = tile.get();
  if (opt.replace) {
    const int index = id ? tiles->FindIndex(uint16_t(id)) : -1;
    if (index < 0) return Fail(engine, C, Format("Could not find replace tile %d", id));
    auto old = std::make_unique<CTile>();
    old->CopyFrom(*tiles->GetAt(index));
    if (!tiles->SetAt(index, uint16_t(id), tile.get()))
      return Fail(engine, C, Format("Could not remove replace tile %d", id));
    tile.release();
    rev.reverse = RevRestore;
    rev.tile = std::move(old);
  } else {
    if (id == 0 || tiles->FindIndex(uint16_t(id)) >= 0 || !tiles->AddFree(uint16_t(id), tile.get()))
      return Fail(engine, C, Format("Could not add tile %d to tileset", id));
    tile.release();
    rev.reverse = RevDelete;
  }
  if (!opt.noRev && !AddReverse(game, std::move(rev))) return Fail(engine, C, "Could not add reverse record to list");
  // Second pass: the settings, in order, on the tile now in the set.
  ArgCursor again(line, C, settings);
  while (again.More()) {
    const std::string w = again.Next()->text;
    if (w == "-COPY" || w == "-FCOUNT") {
      again.Next();
    } else if (w == "-FRAME") {
      const int i = again.Next()->number, f = again.Next()->number;
      if (!made->SetFrame(i, uint16_t(f)))
        return Fail(engine, "CreateTile -FRAME", Format("Could not add frame %d to tile %d", f, id));
    } else if (w == "-NAME") {
      made->SetName(again.Next()->c_str());
    } else if (w == "-VIEW") {
      made->view = uint8_t(ViewWord(again.Next()->text));
    } else if (w == "-TERRAIN") {
      made->terrain = ParseTerrainClass(again.Next()->c_str());
    } else if (w == "-GID") {
      made->effect = uint16_t(again.Next()->number);
    }
  }
  tiles->Touch();
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

// ---- sounds

bool CreateSoundCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = "CreateSound";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  CreateOptions opt;
  if (!ReadCreateOptions(args, engine, CreateLoad, {}, &opt)) return false;
  CSoundSet* sounds = game.soundSet.get();
  if (!sounds) return Fail(engine, C, "Could not get soundset");
  AudioDevice* device = Backend() ? &Backend()->Audio() : nullptr;
  std::unique_ptr<CSoundObject> sound;
  if (!opt.load.empty()) {
    std::string path;
    if (ScenarioPath(game, opt.load, &path)) sound = LoadSoundFile(device, path);
    if (!sound) return Fail(engine, C, "Could not load " + opt.load);
  } else {
    // Registered without sound data: playing it plays nothing.
    sound = std::make_unique<CSoundObject>(device);
  }
  RevEntry rev;
  rev.kind = RevSound;
  rev.id = uint16_t(id);
  if (opt.replace) {
    const int index = id ? sounds->FindIndex(uint16_t(id)) : -1;
    if (index < 0) return Fail(engine, C, Format("Could not find replace sound %d", id));
    std::unique_ptr<CSoundObject> old(sounds->Detach(uint16_t(id)));
    if (!old || !sounds->SetAt(index, uint16_t(id), sound.get()))
      return Fail(engine, C, Format("Could not remove replace sound %d", id));
    sound.release();
    rev.reverse = RevRestore;
    rev.sound = std::move(old);
  } else {
    int free = -1;
    for (int i = 0; i < sounds->Capacity() && free < 0; ++i)
      if (!sounds->GetAt(i)) free = i;
    if (id == 0 || sounds->FindIndex(uint16_t(id)) >= 0 || free < 0 || !sounds->SetAt(free, uint16_t(id), sound.get()))
      return Fail(engine, C, Format("Could not add sound %d to soundset", id));
    sound.release();
    rev.reverse = RevDelete;
  }
  if (!opt.noRev && !AddReverse(game, std::move(rev))) return Fail(engine, C, "Could not add reverse record to list");
  return true;
}

// ---- deletions

bool DeleteGraphicsCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = line.command == cmd::DeleteFrame ? "DeleteFrame"
                  : line.command == cmd::DeleteTile ? "DeleteTile"
                                                    : "DeleteSound";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  bool ok = false;
  if (line.command == cmd::DeleteFrame) {
    CBArraySet* frames = game.displays_.frames;
    if (!frames) return Fail(engine, C, "Could not get frameset");
    ok = id != 0 && frames->FindIndex(uint16_t(id)) >= 0 && frames->Remove(uint16_t(id), 1);
  } else if (line.command == cmd::DeleteTile) {
    CTileSet* tiles = game.displays_.tiles;
    ok = tiles && tiles->FindIndex(uint16_t(id)) >= 0 && tiles->Remove(uint16_t(id), 1);
  } else {
    ok = DeleteSoundID(game.soundSet.get(), uint16_t(id));
  }
  if (!ok) return Fail(engine, C, Format("Could not delete ID %d", id));
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

const GameCommandRow rows[] = {
    {cmd::CreateFrame, CreateFrameCommand}, {cmd::EditFrame, EditFrameCommand},
    {cmd::DeleteFrame, DeleteGraphicsCommand}, {cmd::CreateTile, CreateTileCommand},
    {cmd::DeleteTile, DeleteGraphicsCommand}, {cmd::CreateSound, CreateSoundCommand},
    {cmd::DeleteSound, DeleteGraphicsCommand},
};
}  // namespace

int ViewWord(const std::string& w) {
  if (w == "UNBLOCKED") return TileViewUnblocked;
  if (w == "BLOCKED") return TileViewBlocked;
  if (w == "CLEAR") return TileViewClear;
  return int(std::strtol(w.c_str(), nullptr, 10));
}

std::span<const GameCommandRow> GraphicsDefCommandRows() { return rows; }

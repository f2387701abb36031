// Frames, tiles and sounds made, edited and deleted by scripts: CreateFrame,
// EditFrame, DeleteFrame, CreateTile, DeleteTile, CreateSound, DeleteSound.
// A creation is undone when the map is left (the reversal list) unless it
// was made with -NOREV.
#include "play/scripts/GraphicsDefCommands.h"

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
#include "play/scripts/PlayCommands.h"
#include "scenario/SoundSet.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "scripting/ScriptLoader.h"
#include "scripting/Triggers.h"
#include "text/Output.h"

namespace {
// A file of the scenario directory named by a script; names that leave the
// directory are refused.
bool ScenarioPath(const CGame& game, const std::string& name, std::string* path) {
  // A name refused by IsScenarioRelativeName returns false and leaves path unchanged. Callers then
  // report that they could not load the file.
  if (!IsScenarioRelativeName(name)) return false;
  *path = ScenarioFile(uint16_t(game.scenarioNumber), name);
  return true;
}

// Appends the reverse entry of a creation to the current map's list.
bool AddReverse(CGame& game, RevEntry entry) {
  // CreateTCRevList can return null, and then nothing is added. Every caller adds its entry only
  // after the creation is already in its set, so a false result here leaves the creation in place
  // with no undo entry.
  CTCRevList* list = CreateTCRevList(game);
  if (!list) return false;
  list->push_back(std::move(entry));
  return true;
}

// Without a player object, PC names frame 0.
uint16_t PlayerFrame(const CGame& game) { return game.pc ? game.pc->def.tile : 0; }

// ---- frames

bool LoadPicture(CGame& game, const std::string& name, CBArray* out, const char* command, ScriptEngine& engine,
                 const CBArraySet& frames, bool* failed) {
  *failed = true;
  // The file must load, and its width, height and element size must all equal the frame set's.
  // Bytes are copied into out only after every check passes, so a failure leaves out as it was.
  // failed becomes false only after that copy.
  std::string path;
  CBArray loaded;
  if (!ScenarioPath(game, name, &path) || !loaded.Load(path))
    return Fail(engine, command, "Could not load %s", name.c_str());
  int w = 0, h = 0, e = 0;
  frames.GetDims(&w, &h, &e);
  if (loaded.Width() != w || loaded.Height() != h || loaded.ElementSize() != e) {
    // The message wording depends on the command name. The loaded height is printed before the
    // width, and the set's dims follow in the same order.
    const bool edit = std::string(command) == "EditFrame -LOAD";
    return Fail(engine, command, "%s %d %d %d do not match %d %d %d", edit ? "Dims" : "Load dims", loaded.Height(),
                loaded.Width(), loaded.ElementSize(), h, w, e);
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
  // Besides -REPLACE and -NOREV, CreateFrame accepts only -COPY and -LOAD. -COPY PC swaps the copy
  // ID for the player's frame.
  if (!ReadCreateOptions(args, engine, CreateCopy | CreateLoad, {}, &opt)) return false;
  if (opt.copyPC) opt.copy = PlayerFrame(game);
  CBArraySet* frames = game.displays_.frames;
  if (!frames) return Fail(engine, C, "Could not get frameset");
  int w = 0, h = 0, e = 0;
  frames->GetDims(&w, &h, &e);
  CBArray frame;
  if (!frame.Init(w, h, e)) return Fail(engine, C, "Could not init frame");
  // The new frame starts all zero. The copied frame is written first and the loaded picture after
  // it, so with both options the loaded picture wins.
  frame.Fill(0);
  if (opt.hasCopy) {
    const uint8_t* source = frames->Get(uint16_t(opt.copy));
    if (!source) return Fail(engine, C, "Could not get copy frame %d", opt.copy);
    if (!frame.CopyBytes(source)) return Fail(engine, C, "Could not copy frame %d", opt.copy);
  }
  bool failed = false;
  if (!opt.load.empty() && !LoadPicture(game, opt.load, &frame, C, engine, *frames, &failed)) return false;
  RevEntry rev;
  rev.kind = RevFrame;
  rev.id = uint16_t(id);
  if (opt.replace) {
    // ID 0 is never looked up, so replacing frame 0 always fails.
    const int index = id ? frames->FindIndex(uint16_t(id)) : -1;
    if (index < 0) return Fail(engine, C, "Could not find replace frame %d", id);
    // The old pixels are copied into an owned array while view borrows the set's slot. view is
    // detached before ReplaceAt overwrites that slot.
    auto old = std::make_unique<CBArray>();
    CBArray view;
    if (!frames->ViewAt(index, &view) || !old->InitByCopy(view))
      return Fail(engine, C, "Could not get replace frame %d", id);
    view.Detach();
    if (!frames->ReplaceAt(index, uint16_t(id), &frame))
      return Fail(engine, C, "Could not remove replace frame %d", id);
    // With RevRestore, the reverse entry owns the old frame so that it can be put back. A plain
    // creation instead records RevDelete, meaning the new ID is removed.
    rev.reverse = RevRestore;
    rev.frame = std::move(old);
  } else {
    // A second frame under an ID already used would never be found.
    if (id == 0 || frames->FindIndex(uint16_t(id)) >= 0 || !frames->AddArray(uint16_t(id), &frame, 0))
      return Fail(engine, C, "Could not add frame %d to frameset", id);
    rev.reverse = RevDelete;
  }
  // With -NOREV no entry is added, so the creation outlasts the map.
  if (!opt.noRev && !AddReverse(game, std::move(rev))) return Fail(engine, C, "Could not add reverse record to list");
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

// The frame of an EditFrame option that names another frame.
const uint8_t* OtherFrame(CGame& game, const ScriptArg& a, const char* option, ScriptEngine& engine, int* id) {
  // PC picks the player's frame; any other argument is taken by its number. A missing frame is
  // reported here, so callers only return null.
  CBArraySet* frames = game.displays_.frames;
  *id = a.text == "PC" ? PlayerFrame(game) : a.number;
  const uint8_t* data = frames->Get(uint16_t(*id));
  if (!data) Fail(engine, option, "Could not find frame %d", *id);
  return data;
}

bool ReadColour(ArgCursor& args, const char* option, uint8_t* bgr) {
  // The script gives r g b, but the buffer holds b g r followed by a zero byte. For example, "255
  // 10 0" is stored as {0, 10, 255, 0}.
  if (!args.Need(3, option)) return false;
  const int r = args.Next()->number, g = args.Next()->number, b = args.Next()->number;
  bgr[0] = uint8_t(b);
  bgr[1] = uint8_t(g);
  bgr[2] = uint8_t(r);
  bgr[3] = 0;
  return true;
}

int MirrorType(const std::string& w) {
  // Only the first letter counts, so "H" and "HORIZ" both give 4. Other text is read as a decimal
  // number, and text that is not a number gives 0.
  switch (w.empty() ? 0 : w[0]) {
    case 'F': return 6;
    case 'H': return 4;
    case 'L': return 5;
    case 'R': return 3;
    case 'V': return 2;
    default: return int(std::strtol(w.c_str(), nullptr, 10));
  }
}

// EditFrame: edits straight in the set's buffer (`frame` views it), with
// the colours the options set for the options after them.
struct FrameEdit {
  CGame& game;
  ScriptEngine& engine;
  CBArraySet& frames;
  CBArray& frame;
  int id;
  int H;  // rows count from the top in scripts and from the bottom in the buffer
  // Both colours start as all zero and stay in force for every later option until another -COLOR,
  // -TCOLOR or -COPYCOLOR changes them.
  uint8_t colour[4] = {0, 0, 0, 0}, key[4] = {0, 0, 0, 0};
};

std::string OptionName(const std::string& word) { return "EditFrame " + word; }

// -COLOR (the colour drawn) and -TCOLOR (the transparent key).
bool SetFrameColour(FrameEdit& edit, ArgCursor& args, const std::string& word) {
  // -COLOR writes the drawing colour and -TCOLOR writes the transparent key. A short argument list
  // falls through to GameFail.
  return ReadColour(args, word.c_str(), word == "-COLOR" ? edit.colour : edit.key) || GameFail(edit.engine);
}

// -COPYCOLOR frame x y: the colour of a pixel of another frame.
bool CopyColour(FrameEdit& edit, ArgCursor& args, const std::string& word) {
  if (!args.Need(3, word.c_str())) return GameFail(edit.engine);
  const int other = args.Next()->number;
  const int x = args.Next()->number, y = args.Next()->number;
  const std::string o = OptionName(word);
  // The other frame is found by ID. The pixel's y is flipped using this frame's H; with H 32,
  // script row 0 is buffer row 31. The pixel read becomes the drawing colour for later options.
  const int oi = edit.frames.FindIndex(uint16_t(other));
  if (oi < 0) return Fail(edit.engine, o.c_str(), "Could not find frame %d", other);
  CBArray src;
  bool ok = edit.frames.ViewAt(oi, &src);
  if (!ok) {
    Fail(edit.engine, o.c_str(), "Could not get frame %d", other);
  } else if (!src.Inside(x, y) || !src.GetElement(edit.colour, x, edit.H - 1 - y)) {
    ok = Fail(edit.engine, o.c_str(), "Could not get pixel %d %d from frame %d", x, y, other);
  }
  // The view is detached on every path once ViewAt has been tried.
  src.Detach();
  return ok;
}

// -PIXELS x y ...: pixels in the colour.
bool SetPixels(FrameEdit& edit, ArgCursor& args, const std::string& word) {
  const std::string o = OptionName(word);
  // x y pairs are read while values follow, and an odd count fails. Each y is flipped to a buffer
  // row. A pixel outside the frame fails the option, but pixels set before it stay set, because
  // the edits go straight into the set's buffer.
  while (ValueFollows(args)) {
    const int x = args.Next()->number;
    if (!ValueFollows(args)) return Fail(edit.engine, o.c_str(), "Uneven number of args");
    const int y = args.Next()->number;
    const int row = edit.H - 1 - y;
    if (!edit.frame.Inside(x, row) || !edit.frame.SetElement(edit.colour, x, row))
      return Fail(edit.engine, o.c_str(), "Could not set pixel for frame %d at %d %d", edit.id, x, y);
  }
  return true;
}

bool ReplaceFrameColour(FrameEdit& edit, ArgCursor& args, const std::string& word) {
  uint8_t from[4];
  if (!ReadColour(args, word.c_str(), from)) return GameFail(edit.engine);
  // The colour from becomes the current drawing colour. The error message prints it as r g b by
  // reading the stored b g r bytes backwards.
  if (!edit.frame.ReplaceColour(from, edit.colour))
    return Fail(edit.engine, OptionName(word).c_str(), "Could not replace color %d %d %d for frame %d", from[2],
                from[1], from[0], edit.id);
  return true;
}

// -COPY frame (all of another frame) and -TCOPY frame (its pixels that are
// not the transparent key); PC names the player's picture.
bool CopyFrame(FrameEdit& edit, ArgCursor& args, const std::string& word) {
  const ScriptArg* a = args.Next(word.c_str());
  if (!a) return GameFail(edit.engine);
  const std::string o = OptionName(word);
  int other = 0;
  const uint8_t* data = OtherFrame(edit.game, *a, o.c_str(), edit.engine, &other);
  if (!data) return false;
  CBArray& frame = edit.frame;
  CBArray src;
  // src is a temporary view over the other frame's data, given this frame's dimensions. -COPY
  // copies the raw bytes. -TCOPY overlays the source through OverlayFrom with the current
  // transparent key.
  src.SetDims(frame.Width(), edit.H, frame.ElementSize());
  src.AttachView(const_cast<uint8_t*>(data));
  const int done = word == "-COPY" ? frame.CopyBytes(data) : frame.OverlayFrom(src, edit.key);
  src.Detach();
  if (!done) return Fail(edit.engine, o.c_str(), "Could not copy into frame %d", edit.id);
  return true;
}

// -COPYSEC frame x y x1 y1 x2 y2: a block of another frame to x y.
bool CopySection(FrameEdit& edit, ArgCursor& args, const std::string& word) {
  if (!args.Need(7, word.c_str())) return GameFail(edit.engine);
  int v[7];
  for (int& k : v) k = args.Next()->number;
  const std::string o = OptionName(word);
  const int oi = edit.frames.FindIndex(uint16_t(v[0]));
  if (oi < 0) return Fail(edit.engine, o.c_str(), "Could not find frame %d", v[0]);
  CBArray src;
  bool ok = edit.frames.ViewAt(oi, &src);
  if (!ok) {
    Fail(edit.engine, o.c_str(), "Could not get frame %d", v[0]);
  } else {
    // Rows count from the top in the script and from the bottom in the
    // buffer. The block is clipped to this frame; a source corner
    // outside the other frame is refused.
    const int H = edit.H;
    // Worked example with H 32: the source rows 2 and 5 become buffer rows 29 and 26, so rows is
    // 4. A destination y of 10 gives destY 32 - 4 - 10 = 18, the bottom buffer row of the block.
    // Buffer rows 18..21 are script rows 13..10.
    const int sy1 = H - 1 - v[4], sy2 = H - 1 - v[6];
    const int rows = std::abs(v[6] - v[4]) + 1;
    const int destY = H - rows - v[2];
    if (!edit.frame.CopyRegion(src, v[1], destY, v[3], sy1, v[5], sy2))
      ok = Fail(edit.engine, o.c_str(), "Could not copy into frame %d", edit.id);
  }
  src.Detach();
  return ok;
}

bool MirrorFrame(FrameEdit& edit, ArgCursor& args, const std::string& word) {
  const ScriptArg* a = args.Next(word.c_str());
  if (!a) return GameFail(edit.engine);
  // The first letter or the number of the argument picks the mirror type through MirrorType.
  if (!edit.frame.Mirror(MirrorType(a->text)))
    return Fail(edit.engine, OptionName(word).c_str(), "Could not rescan for frame %d", edit.id);
  return true;
}

bool LoadFrame(FrameEdit& edit, ArgCursor& args, const std::string& word) {
  const ScriptArg* a = args.Next(word.c_str());
  if (!a) return GameFail(edit.engine);
  bool failed = false;
  // The loaded picture replaces the whole frame, and the failed flag is not read here.
  return LoadPicture(edit.game, a->text, &edit.frame, OptionName(word).c_str(), edit.engine, edit.frames, &failed);
}

const OptionRow<FrameEdit> frameEditOptions[] = {
    {"-COLOR", SetFrameColour},        {"-TCOLOR", SetFrameColour}, {"-COPYCOLOR", CopyColour},
    {"-PIXELS", SetPixels},            {"-REPCOLOR", ReplaceFrameColour}, {"-COPY", CopyFrame},
    {"-TCOPY", CopyFrame},             {"-COPYSEC", CopySection},   {"-MIRROR", MirrorFrame},
    {"-LOAD", LoadFrame},
};

bool EditFrameCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = "EditFrame";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  CBArraySet* frames = game.displays_.frames;
  if (!frames) return Fail(engine, C, "Could not get frameset");
  // ID 0 is refused without a lookup.
  const int index = id ? frames->FindIndex(uint16_t(id)) : -1;
  if (index < 0) return Fail(engine, C, "Could not find frame %d", id);
  CBArray frame;
  if (!frames->ViewAt(index, &frame)) return Fail(engine, C, "Could not get frame %d", id);
  // The edits go straight into the set's buffer; displays are told once.
  FrameEdit edit{game, engine, *frames, frame, id, frame.Height()};
  const bool ok = ReadOptions(args, edit, frameEditOptions);
  // Detach, Touch and the redraw flags run even when an option failed, so the edits made before
  // the failing option stay and are shown.
  frame.Detach();
  frames->Touch();
  game.redrawPending = true;
  context.needRedraw = true;
  return ok;
}

// ---- tiles

// The second pass of CreateTile: the settings on the tile now in the set.
// The first pass has checked their values.
struct TileSettings {
  ScriptEngine& engine;
  CTile& tile;
  int id;
};

bool SkipValue(TileSettings&, ArgCursor& args, const std::string&) {
  // The second pass rereads the whole line, so -COPY and -FCOUNT, used in the first pass, only
  // have their value stepped over here.
  args.Next();
  return true;
}

bool SetTileFrame(TileSettings& s, ArgCursor& args, const std::string&) {
  // -FRAME takes a frame index within the tile and then a frame ID.
  const int i = args.Next()->number, f = args.Next()->number;
  if (!s.tile.SetFrame(i, uint16_t(f)))
    return Fail(s.engine, "CreateTile -FRAME", "Could not add frame %d to tile %d", f, s.id);
  return true;
}

bool SetTileName(TileSettings& s, ArgCursor& args, const std::string&) {
  s.tile.SetName(args.Next()->c_str());
  return true;
}

bool SetTileView(TileSettings& s, ArgCursor& args, const std::string&) {
  s.tile.view = uint8_t(ViewWord(args.Next()->text));
  return true;
}

bool SetTileTerrain(TileSettings& s, ArgCursor& args, const std::string&) {
  s.tile.terrain = ParseTerrainClass(args.Next()->c_str());
  return true;
}

bool SetTileEffect(TileSettings& s, ArgCursor& args, const std::string&) {
  s.tile.effect = uint16_t(args.Next()->number);
  return true;
}

// The words of the first pass alone (-REPLACE, -NOREV).
bool FirstPassWord(TileSettings&, ArgCursor&, const std::string&) { return true; }

// The second pass reads these settings in the order they appear on the line.
const OptionRow<TileSettings> tileSettings[] = {
    {"-COPY", SkipValue},       {"-FCOUNT", SkipValue},         {"-FRAME", SetTileFrame}, {"-NAME", SetTileName},
    {"-VIEW", SetTileView},     {"-TERRAIN", SetTileTerrain},   {"-GID", SetTileEffect},
};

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
  // count stays 1 unless -FCOUNT sets it. The numbers in these rows are the value counts that let
  // the first pass step over the tile-only options; -FRAME takes two values.
  int32_t count = 1;
  // The position after the ID is kept so the second pass can restart from there.
  const int settings = args.Position();
  const CreateOptionRow own[] = {
      {"-FCOUNT", 1, &count}, {"-FRAME", 2}, {"-NAME", 1}, {"-VIEW", 1}, {"-TERRAIN", 1}, {"-GID", 1},
  };
  if (!ReadCreateOptions(args, engine, CreateCopy, own, &opt)) return false;
  auto tile = std::make_unique<CTile>();
  if (opt.hasCopy) {
    const int ci = tiles->FindIndex(uint16_t(opt.copy));
    if (ci < 0) return Fail(engine, C, "Could not get copy tile %d", opt.copy);
    tile->CopyFrom(*tiles->GetAt(ci));
  } else if (count < 1 || count > MaxTileFrames || !tile->SetFrameCount(count)) {
    return Fail(engine, C, "Could not init tile %d", id);
  }
  RevEntry rev;
  rev.kind = RevTile;
  rev.id = uint16_t(id);
  // made stays usable after release because the set then holds the tile, and the second pass
  // writes through it.
  CTile* made = tile.get();
  if (opt.replace) {
    const int index = id ? tiles->FindIndex(uint16_t(id)) : -1;
    if (index < 0) return Fail(engine, C, "Could not find replace tile %d", id);
    auto old = std::make_unique<CTile>();
    old->CopyFrom(*tiles->GetAt(index));
    // Ownership is released only after the set accepts the tile. If SetAt or AddFree fails, the
    // unique_ptr still deletes it.
    if (!tiles->SetAt(index, uint16_t(id), tile.get()))
      return Fail(engine, C, "Could not remove replace tile %d", id);
    tile.release();
    rev.reverse = RevRestore;
    rev.tile = std::move(old);
  } else {
    if (id == 0 || tiles->FindIndex(uint16_t(id)) >= 0 || !tiles->AddFree(uint16_t(id), tile.get()))
      return Fail(engine, C, "Could not add tile %d to tileset", id);
    tile.release();
    rev.reverse = RevDelete;
  }
  // The reverse entry is added before the settings run, so a failing setting leaves the tile in
  // the set and already recorded.
  if (!opt.noRev && !AddReverse(game, std::move(rev))) return Fail(engine, C, "Could not add reverse record to list");
  // Second pass: the settings, in order, on the tile now in the set.
  ArgCursor again(line, C, settings);
  TileSettings run{engine, *made, id};
  if (!ReadOptions(again, run, tileSettings, FirstPassWord)) return false;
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
  // Without a backend, the sound object is given a null device.
  AudioDevice* device = Backend() ? &Backend()->Audio() : nullptr;
  std::unique_ptr<CSoundObject> sound;
  if (!opt.load.empty()) {
    std::string path;
    if (ScenarioPath(game, opt.load, &path)) sound = LoadSoundFile(device, path);
    if (!sound) return Fail(engine, C, "Could not load %s", opt.load.c_str());
  } else {
    // Registered without sound data: playing it plays nothing.
    sound = std::make_unique<CSoundObject>(device);
  }
  RevEntry rev;
  rev.kind = RevSound;
  rev.id = uint16_t(id);
  if (opt.replace) {
    const int index = id ? sounds->FindIndex(uint16_t(id)) : -1;
    if (index < 0) return Fail(engine, C, "Could not find replace sound %d", id);
    // The old sound is taken out of the set into old before the new one is put in its slot. The
    // reverse entry then owns old.
    std::unique_ptr<CSoundObject> old(sounds->Detach(uint16_t(id)));
    if (!old || !sounds->SetAt(index, uint16_t(id), sound.get()))
      return Fail(engine, C, "Could not remove replace sound %d", id);
    sound.release();
    rev.reverse = RevRestore;
    rev.sound = std::move(old);
  } else {
    int free = -1;
    // The first empty slot is used, and a full set fails the command.
    for (int i = 0; i < sounds->Capacity() && free < 0; ++i)
      if (!sounds->GetAt(i)) free = i;
    if (id == 0 || sounds->FindIndex(uint16_t(id)) >= 0 || free < 0 || !sounds->SetAt(free, uint16_t(id), sound.get()))
      return Fail(engine, C, "Could not add sound %d to soundset", id);
    sound.release();
    rev.reverse = RevDelete;
  }
  if (!opt.noRev && !AddReverse(game, std::move(rev))) return Fail(engine, C, "Could not add reverse record to list");
  return true;
}

// ---- deletions

bool DeleteGraphicsCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  // One handler serves all three delete commands, chosen by the command code.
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
    // ID 0 is refused only for frames. For tiles, a missing tile set counts as a failure.
    ok = id != 0 && frames->FindIndex(uint16_t(id)) >= 0 && frames->Remove(uint16_t(id), 1);
  } else if (line.command == cmd::DeleteTile) {
    CTileSet* tiles = game.displays_.tiles;
    ok = tiles && tiles->FindIndex(uint16_t(id)) >= 0 && tiles->Remove(uint16_t(id), 1);
  } else {
    // Sounds are deleted through DeleteSoundID, which receives the sound set pointer as it is.
    ok = DeleteSoundID(game.soundSet.get(), uint16_t(id));
  }
  // Deletions add no reverse entry, so they are not undone when the map is left.
  if (!ok) return Fail(engine, C, "Could not delete ID %d", id);
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

const GameCommandRow rows[] = {
    {cmd::CreateFrame, CreateFrameCommand, "<id> [-COPY n|PC] [-LOAD file] [-REPLACE] [-NOREV]",
     "creates a frame of the frame set (undone when the map is left, unless -NOREV)"},
    {cmd::EditFrame, EditFrameCommand, "<id> <options>", "edits a frame in place"},
    {cmd::DeleteFrame, DeleteGraphicsCommand, "<id>", "deletes the frame with that ID at once"},
    {cmd::CreateTile, CreateTileCommand, "<id> [options]",
     "creates a tile (undone when the map is left, unless -NOREV)"},
    {cmd::DeleteTile, DeleteGraphicsCommand, "<id>", "deletes the tile with that ID at once"},
    {cmd::CreateSound, CreateSoundCommand, "<id> [-LOAD file] [-REPLACE] [-NOREV]",
     "loads a sound under the ID (undone when the map is left, unless -NOREV)"},
    {cmd::DeleteSound, DeleteGraphicsCommand, "<id>", "deletes the sound with that ID at once"},
};
}  // namespace

// The words must be uppercase exact matches. Anything else is read as a decimal number, and
// non-numeric text gives 0.
int ViewWord(const std::string& w) {
  if (w == "UNBLOCKED") return TileViewUnblocked;
  if (w == "BLOCKED") return TileViewBlocked;
  if (w == "CLEAR") return TileViewClear;
  return int(std::strtol(w.c_str(), nullptr, 10));
}

std::span<const GameCommandRow> GraphicsDefCommandRows() { return rows; }

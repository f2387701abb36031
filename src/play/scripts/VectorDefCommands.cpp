// Vector frames and tiles of the first-person view made, edited and deleted
// by scripts: CreateVFrame, EditVFrame, DeleteVFrame, CreateVTile,
// DeleteVTile. Creations are undone when the map is left unless -NOREV.
#include "play/scripts/VectorDefCommands.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

#include "data/DataStrings.h"
#include "platform/Files.h"
#include "play/Game.h"
#include "play/ReverseList.h"
#include "play/scripts/CreateOptions.h"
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
// Files one reversal entry for a created object. When an old object was displaced, the entry
// restores it; otherwise it deletes the new ID. The ID is stored in 16 bits, and the list is
// created on demand.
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
  // The current object is copied before Replace: frames through InitByCopyVFrame, and tiles by
  // assignment. *old is set only after the replacement succeeds.
  if (replace) {
    const T* current = set.Get(uint16_t(id));
    if (!current) return Fail(engine, command, "Could not find replace %s %d", what, id);
    auto keep = std::make_unique<T>();
    if constexpr (std::is_same_v<T, VFrame>) {
      if (!InitByCopyVFrame(current, keep.get()))
        return Fail(engine, command, "Could not get replace %s %d", what, id);
    } else {
      *keep = *current;
    }
    if (!set.Replace(uint16_t(id), std::move(item)))
      return Fail(engine, command, "Could not remove replace %s %d", what, id);
    *old = std::move(keep);
    return true;
  }
  // Without -REPLACE, ID 0 and an ID that is already taken are both refused.
  if (id == 0 || set.Get(uint16_t(id)) || !set.AddFree(uint16_t(id), std::move(item)))
    return Fail(engine, command, "Could not add %s %d to set", what, id);
  return true;
}

// Makes a frame in one of two ways. It is either a copy of frame -COPY, when that is 0 or more, or
// an empty frame with -ECOUNT entities (1 by default). It is then optionally filled from a -LOAD
// file, put into the set and filed for reversal.
bool CreateVFrameCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = "CreateVFrame";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0, count = 1;
  if (!args.NextInt(&id)) return GameFail(engine);
  CreateOptions opt;
  const CreateOptionRow own[] = {{"-ECOUNT", 1, &count}};
  // A false result from ReadCreateOptions is returned as it stands, with no GameFail added here.
  if (!ReadCreateOptions(args, engine, CreateCopy | CreateLoad, own, &opt)) return false;
  const std::string& load = opt.load;
  VFrameSet* set = game.displays_.vectorFrames;
  if (!set) return Fail(engine, C, "Could not get frameset");
  auto frame = std::make_unique<VFrame>();
  if (opt.hasCopy && opt.copy >= 0) {
    const VFrame* from = set->Get(uint16_t(opt.copy));
    if (!from) return Fail(engine, C, "Could not get copy frame %d", opt.copy);
    if (!InitByCopyVFrame(from, frame.get())) return Fail(engine, C, "Could not copy frame %d", opt.copy);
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
    // The loaded name must be scenario-relative, and the current frame must still be the one
    // given. If the file switched to another frame, the load is refused.
    if (!IsScenarioRelativeName(load) || !AReadFile(ScenarioFile(uint16_t(game.scenarioNumber), load), text) ||
        !LoadIntoVFrameSet(dir, text, &scratch, &current) || current != frame.get()) {
      return Fail(engine, "CreateVFrame", "Could not load %s\\%s", dir.c_str(), load.c_str());
    }
  }
  std::unique_ptr<VFrame> old;
  if (!PutObject(*set, id, std::move(frame), opt.replace, &old, C, "frame", engine)) return false;
  if (!opt.noRev && !Record(game, RevVectorFrame, id, std::move(old), C, engine)) return false;
  // Both the game and the script context are flagged, so that the view is redrawn with the new
  // frame.
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

// Needs three arguments, and each is cut to 8 bits, so 300 becomes 44.
bool ReadRgb(ArgCursor& args, const char* option, uint8_t* rgb) {
  if (!args.Need(3, option)) return false;
  for (int i = 0; i < 3; ++i) rgb[i] = uint8_t(args.Next()->number);
  return true;
}

// The stored colour order of images: blue, green, red.
void ToBgr(const uint8_t* rgb, uint8_t* bgr) {
  // The fourth byte is always 0.
  bgr[0] = rgb[2], bgr[1] = rgb[1], bgr[2] = rgb[0], bgr[3] = 0;
}

// EditVFrame: entities added to the frame and edits of its images, with the
// colours and the image the options set for the options after them.
struct VFrameEdit {
  CGame& game;
  ScriptEngine& engine;
  VFrame* frame;
  int id;
  // The -COLOR colour is the target of -REPCOLOR and -REPICOLOR. The -TCOLOR key is kept apart by
  // -ADJICOLORS and sets the level of -SETIGREY. The -MINCOLOR lower limits apply only when they
  // are not all zero.
  uint8_t colour[3] = {0, 0, 0}, key[3] = {0, 0, 0}, lower[3] = {0, 0, 0};
  // When this is true, -ADJICOLORS leaves pixels of the -TCOLOR key unchanged; "-TRANSP 0" turns
  // that off.
  bool transparent = true;
  // The image number that -ILOAD, -REPICOLOR, -ADJICOLORS and -SETIGREY work on; -GETIMAGE changes
  // it, and it starts at 1.
  int imageNumber = 1;
};

std::string OptionName(const std::string& word) { return "EditVFrame " + word; }

// The entity type an option word adds.
uint16_t EntityType(const std::string& w) {
  static const struct {
    const char* word;
    uint16_t type;
  } types[] = {{"-ELINE", VELine},   {"-EBOX", VEBox}, {"-EVFILL", VEVFill}, {"-EHFILL", VEHFill},
               {"-ECOLOR", VEColor}, {"-EREV", VERev}};
  for (const auto& t : types)
    if (w == t.word) return t.type;
  return VEFrame;
}

// -ELINE, -EBOX, -EVFILL, -EHFILL (four coordinates), -ECOLOR (red, green,
// blue), -EREV (four reversal switches) and -FRAME (a frame ID): a new
// entity in the frame's first free place.
bool AddEntity(VFrameEdit& edit, ArgCursor& args, const std::string& word) {
  const uint16_t type = EntityType(word);
  // -ECOLOR takes three values, -FRAME takes one and every other entity takes four.
  const int values = type == VEColor ? 3 : type == VEFrame ? 1 : 4;
  if (!args.Need(values, word.c_str())) return GameFail(edit.engine);
  int v[4] = {0, 0, 0, 0};
  for (int i = 0; i < values; ++i) v[i] = args.Next()->number;
  // FirstFree returns null when the frame has no free place, and the option then fails.
  VEntity* e = edit.frame->FirstFree();
  if (!e) return Fail(edit.engine, OptionName(word).c_str(), "Could not add to frame");
  e->type = type;
  if (type == VEColor) {
    for (int i = 0; i < 3; ++i) e->rgb[i] = uint8_t(v[i]);
  } else if (type == VEFrame) {
    e->u[0] = uint16_t(v[0]);
  } else if (type == VERev) {
    // Each nonzero switch sets its own flag. For example, "1 0 1 0" gives VRevX1 | VRevX2.
    e->b = uint8_t((v[0] ? VRevX1 : 0) | (v[1] ? VRevY1 : 0) | (v[2] ? VRevX2 : 0) | (v[3] ? VRevY2 : 0));
  } else {
    for (int i = 0; i < 4; ++i) e->c[i] = int16_t(v[i]);
  }
  return true;
}

// -COLOR (the colour drawn), -TCOLOR (the transparent key) and -MINCOLOR
// (the lower limits of -ADJICOLORS).
bool SetColour(VFrameEdit& edit, ArgCursor& args, const std::string& word) {
  // Any word other than -COLOR or -TCOLOR, which from the table means -MINCOLOR, writes the lower
  // limits.
  uint8_t* rgb = word == "-COLOR" ? edit.colour : word == "-TCOLOR" ? edit.key : edit.lower;
  return ReadRgb(args, word.c_str(), rgb) || GameFail(edit.engine);
}

bool SetTransparent(VFrameEdit& edit, ArgCursor& args, const std::string& word) {
  int32_t n = 0;
  if (!args.NextInt(&n, word.c_str())) return GameFail(edit.engine);
  edit.transparent = n != 0;
  return true;
}

// Replaces the given colour among the frame's entities with the colour set by the latest -COLOR,
// which is black when none was set.
bool ReplaceEntityColour(VFrameEdit& edit, ArgCursor& args, const std::string& word) {
  uint8_t from[3];
  if (!ReadRgb(args, word.c_str(), from)) return GameFail(edit.engine);
  if (!ReplaceVFColor(edit.frame, from, edit.colour))
    return Fail(edit.engine, "EditVFrame -REPCOLOR", "Could not replace color %d %d %d for frame %d", from[0],
                from[1], from[2], edit.id);
  return true;
}

bool SelectImage(VFrameEdit& edit, ArgCursor& args, const std::string& word) {
  int32_t n = 0;
  if (!args.NextInt(&n, word.c_str())) return GameFail(edit.engine);
  edit.imageNumber = n;
  return true;
}

// The image -GETIMAGE selected; none after the option's message.
CBArray* SelectedImage(VFrameEdit& edit, const std::string& word) {
  CBArray* image = GetFrameImage(edit.frame, edit.imageNumber);
  if (!image)
    Fail(edit.engine, OptionName(word).c_str(), "Could not get image number %d for frame %d", edit.imageNumber,
         edit.id);
  return image;
}

bool LoadImage(VFrameEdit& edit, ArgCursor& args, const std::string& word) {
  CBArray* image = SelectedImage(edit, word);
  if (!image) return false;
  const ScriptArg* a = args.Next(word.c_str());
  if (!a) return GameFail(edit.engine);
  CBArray loaded;
  if (!IsScenarioRelativeName(a->text) || !loaded.Load(ScenarioFile(uint16_t(edit.game.scenarioNumber), a->text)))
    return Fail(edit.engine, "EditVFrame -ILOAD", "Could not load %s", a->c_str());
  // The selected image changes only after the file has loaded without error.
  image->Swap(loaded);
  return true;
}

bool ReplaceImageColour(VFrameEdit& edit, ArgCursor& args, const std::string& word) {
  CBArray* image = SelectedImage(edit, word);
  if (!image) return false;
  uint8_t from[3], bfrom[4], bto[4];
  if (!ReadRgb(args, word.c_str(), from)) return GameFail(edit.engine);
  ToBgr(from, bfrom);
  ToBgr(edit.colour, bto);
  image->ReplaceColour(bfrom, bto);
  return true;
}

// -ADJICOLORS A|M r g b: adds to or multiplies the image's colours, leaving
// the transparent key and, once -MINCOLOR is set, keeping its limits.
bool AdjustImageColours(VFrameEdit& edit, ArgCursor& args, const std::string& word) {
  CBArray* image = SelectedImage(edit, word);
  if (!image) return false;
  if (!args.Need(4, word.c_str())) return GameFail(edit.engine);
  // All four arguments are taken before the type is checked, so an invalid type still uses up its
  // three factors.
  const std::string kind = args.Next()->text;
  float f[3];
  for (float& x : f) x = float(std::atof(args.Next()->c_str()));
  if (kind != "A" && kind != "M") return Fail(edit.engine, "EditVFrame -ADJICOLORS", "Invalid type: %s", kind.c_str());
  // Factors are given red, green, blue; the image holds blue first.
  const float bgr[3] = {f[2], f[1], f[0]};
  uint8_t bkey[4], blower[4];
  ToBgr(edit.key, bkey);
  ToBgr(edit.lower, blower);
  const uint8_t* key = edit.transparent ? bkey : nullptr;
  // A -MINCOLOR of 0 0 0 counts as unset, so the function without limits is called.
  const bool limits = edit.lower[0] || edit.lower[1] || edit.lower[2];
  const int multiply = kind == "M";
  const int done = limits ? CBAAdjustAllColorsEx(image, multiply, bgr, 3, key, blower)
                          : CBAAdjustAllColors(image, multiply, bgr, 3, key);
  if (!done) return Fail(edit.engine, OptionName(word).c_str(), "Adjustment failed for frame %d", edit.id);
  return true;
}

bool GreyImage(VFrameEdit& edit, ArgCursor&, const std::string& word) {
  CBArray* image = SelectedImage(edit, word);
  if (!image) return false;
  const float weights[4] = {1.0f, 1.0f, 1.0f, -1.0f};
  const uint8_t* key = edit.key;
  // The level is the key's value when the key is a grey (all three parts equal), and 0 otherwise.
  // For example, -TCOLOR 64 64 64 gives 64.
  const uint8_t level = key[0] == key[1] && key[1] == key[2] ? key[0] : 0;
  if (!CBASetGreyscale(image, weights, 4, level))
    return Fail(edit.engine, OptionName(word).c_str(), "Adjustment failed for frame %d", edit.id);
  return true;
}

// ReadOptions passes each option word of EditVFrame to its handler, in the order the words are
// given.
const OptionRow<VFrameEdit> vframeOptions[] = {
    {"-ELINE", AddEntity},
    {"-EBOX", AddEntity},
    {"-EVFILL", AddEntity},
    {"-EHFILL", AddEntity},
    {"-ECOLOR", AddEntity},
    {"-EREV", AddEntity},
    {"-FRAME", AddEntity},
    {"-COLOR", SetColour},
    {"-TCOLOR", SetColour},
    {"-MINCOLOR", SetColour},
    {"-TRANSP", SetTransparent},
    {"-REPCOLOR", ReplaceEntityColour},
    {"-GETIMAGE", SelectImage},
    {"-ILOAD", LoadImage},
    {"-REPICOLOR", ReplaceImageColour},
    {"-ADJICOLORS", AdjustImageColours},
    {"-SETIGREY", GreyImage},
};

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
  // Colours start black, the key is in use and image 1 is selected.
  VFrameEdit edit{game, engine, frame, id};
  const bool ok = ReadOptions(args, edit, vframeOptions);
  // The redraw is flagged even when an option failed, since the options before it have already
  // changed the frame.
  game.redrawPending = true;
  context.needRedraw = true;
  return ok;
}

// Turns a -VIEW word into a number. UNBLOCKED gives 1, BLOCKED 2 and CLEAR 3, and any other word
// is read as a decimal number, so text that is not a number gives 0.
int VViewWord(const std::string& w) {
  if (w == "UNBLOCKED") return 1;
  if (w == "BLOCKED") return 2;
  if (w == "CLEAR") return 3;
  return int(std::strtol(w.c_str(), nullptr, 10));
}

// The first pass of CreateVTile: checks the options, makes the tile (new or
// a -COPY of another) and puts it into the set, filing what it replaced for
// the reversal list unless -NOREV. The tile in the set; null after a message.
VTile* PlaceVTile(CGame& game, ScriptEngine& engine, ArgCursor& args, int id) {
  // Rows and columns start at 1 and are set by -FPCOUNT and -FCOUNT. The rest of the own table
  // names the options of the second pass with their value counts, so that this pass can check them
  // and step over them.
  const char* C = "CreateVTile";
  int32_t rows = 1, cols = 1;
  CreateOptions opt;
  const CreateOptionRow own[] = {
      {"-FPCOUNT", 1, &rows}, {"-FCOUNT", 1, &cols}, {"-FRAME", 3}, {"-FRAMES", 1, nullptr, true},
      {"-CONDIR", 2, nullptr, true}, {"-NAME", 1}, {"-VIEW", 1}, {"-TERRAIN", 1}, {"-GID", 1},
      {"-CONARRAY", 1}, {"-CONDF", 1},
  };
  if (!ReadCreateOptions(args, engine, CreateCopy, own, &opt)) return nullptr;
  VTileSet* set = game.displays_.vectorTileSet;
  if (!set) {
    Fail(engine, C, "Could not get tileset");
    return nullptr;
  }
  auto tile = std::make_unique<VTile>();
  if (opt.hasCopy && opt.copy >= 0) {
    const VTile* from = set->Get(uint16_t(opt.copy));
    if (!from) {
      Fail(engine, C, "Could not get copy tile %d", opt.copy);
      return nullptr;
    }
    *tile = *from;
  } else if (!tile->InitGrid(rows, cols)) {
    Fail(engine, C, "Could not init tile %d", id);
    return nullptr;
  }
  // The pointer is taken before ownership moves into the set. It still points at the tile that the
  // second pass sets up.
  VTile* made = tile.get();
  std::unique_ptr<VTile> old;
  if (!PutObject(*set, id, std::move(tile), opt.replace, &old, C, "tile", engine)) return nullptr;
  if (!opt.noRev && !Record(game, RevVectorTile, id, std::move(old), C, engine)) return nullptr;
  return made;
}

// The second pass of CreateVTile: the settings, in order, on the tile now
// in the set. The first pass has checked their values.
struct VTileSettings {
  ScriptEngine& engine;
  VTile& tile;
  int id;

  // Cells are stored by row. For example, with 3 columns, row 1, column 2 is index 1*3+2 = 5.
  bool SetCell(int row, int col, int f, const char* option) {
    if (row < 0 || col < 0 || row >= tile.rows || col >= tile.cols)
      return Fail(engine, option, "Could not add frame %d to tile %d", f, id);
    tile.frames[size_t(row) * size_t(tile.cols) + size_t(col)] = uint16_t(f);
    return true;
  }
};

// Steps over the value of an option that the first pass has already applied, such as -COPY,
// -FPCOUNT and -FCOUNT.
bool SkipValue(VTileSettings&, ArgCursor& args, const std::string&) {
  args.Next();
  return true;
}

bool SetTileFrame(VTileSettings& s, ArgCursor& args, const std::string&) {
  const int r = args.Next()->number, c = args.Next()->number, f = args.Next()->number;
  return s.SetCell(r, c, f, "CreateVTile -FRAME");
}

// A row's cells from its first column on.
bool SetTileFrames(VTileSettings& s, ArgCursor& args, const std::string&) {
  // Fills the cells one column after another while values follow. For example, "-FRAMES 1 7 8"
  // sets (1,0) to 7 and (1,1) to 8. It stops at the first cell outside the grid.
  const int r = args.Next()->number;
  for (int c = 0; ValueFollows(args); ++c)
    if (!s.SetCell(r, c, args.Next()->number, "CreateVTile -FRAMES")) return false;
  return true;
}

bool SetTileName(VTileSettings& s, ArgCursor& args, const std::string&) {
  s.tile.name = args.Next()->text;
  return true;
}

bool SetTileView(VTileSettings& s, ArgCursor& args, const std::string&) {
  s.tile.view = uint16_t(VViewWord(args.Next()->text));
  return true;
}

bool SetTileTerrain(VTileSettings& s, ArgCursor& args, const std::string&) {
  s.tile.terrain = ParseTerrainClass(args.Next()->c_str());
  return true;
}

bool SetTileEffect(VTileSettings& s, ArgCursor& args, const std::string&) {
  s.tile.effect = uint16_t(args.Next()->number);
  return true;
}

bool SetRemapCount(VTileSettings& s, ArgCursor& args, const std::string&) {
  const int n = args.Next()->number;
  // The count must lie between 0 and MaxVTileRemaps. Every existing condition is reset to a
  // default VTileRemap.
  if (n < 0 || n > MaxVTileRemaps)
    return Fail(s.engine, "CreateVTile -CONARRAY", "Could not init/reinit to size %d", n);
  s.tile.remaps.assign(size_t(n), VTileRemap());
  return true;
}

bool SetRemapDefault(VTileSettings& s, ArgCursor& args, const std::string&) {
  const std::string word = args.Next()->text;
  // EMPTY stores 0 and POS stores 1; any other word fails.
  if (word == "EMPTY") s.tile.unmatched = 0;
  else if (word == "POS") s.tile.unmatched = 1;
  else return Fail(s.engine, "CreateVTile -CONDF", "Invalid type: %s", word.c_str());
  return true;
}

// -CONDIR entry row N|E|S|W...: the row a condition uses for the facings.
bool SetRemapFacings(VTileSettings& s, ArgCursor& args, const std::string&) {
  const int entry = args.Next()->number, row = args.Next()->number;
  // The condition must already exist. Because the settings run in order, -CONARRAY has to come
  // before any -CONDIR.
  if (entry < 0 || entry >= int(s.tile.remaps.size()))
    return Fail(s.engine, "CreateVTile -CONDIR", "Could not get condition %d", entry);
  VTileRemap& r = s.tile.remaps[size_t(entry)];
  r.row = uint8_t(row);
  r.facingMask = 0;
  while (ValueFollows(args)) {
    const std::string d = args.Next()->text;
    // N, E, S and W are the bits 1, 2, 4 and 8, so "N S" gives 5. The mask is reset first, so a
    // repeated -CONDIR replaces the facings rather than adding to them.
    const uint8_t bit = d == "N" ? 1 : d == "E" ? 2 : d == "S" ? 4 : d == "W" ? 8 : 0;
    if (!bit) return Fail(s.engine, "CreateVTile -CONDIR", "Invalid dir: %s", d.c_str());
    r.facingMask |= bit;
  }
  return true;
}

// The words of the first pass alone (-REPLACE, -NOREV).
bool FirstPassWord(VTileSettings&, ArgCursor&, const std::string&) { return true; }

const OptionRow<VTileSettings> vtileSettings[] = {
    {"-COPY", SkipValue},          {"-FPCOUNT", SkipValue},         {"-FCOUNT", SkipValue},
    {"-FRAME", SetTileFrame},      {"-FRAMES", SetTileFrames},      {"-NAME", SetTileName},
    {"-VIEW", SetTileView},        {"-TERRAIN", SetTileTerrain},    {"-GID", SetTileEffect},
    {"-CONARRAY", SetRemapCount},  {"-CONDF", SetRemapDefault},     {"-CONDIR", SetRemapFacings},
};

bool CreateVTileCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  const char* C = "CreateVTile";
  CGame& game = ScriptGame(context);
  ArgCursor args(line, C);
  int32_t id = 0;
  if (!args.NextInt(&id)) return GameFail(engine);
  // The position just after the ID is saved, so that the second cursor reads the same options
  // again once the tile is in the set.
  const int settings = args.Position();
  VTile* made = PlaceVTile(game, engine, args, id);
  if (!made) return false;
  ArgCursor again(line, C, settings);
  VTileSettings run{engine, *made, id};
  if (!ReadOptions(again, run, vtileSettings, FirstPassWord)) return false;
  game.redrawPending = true;
  context.needRedraw = true;
  return true;
}

// DeleteVFrame and DeleteVTile share this handler, which tells them apart by the command. Only the
// frame set is checked for null here. A deletion files no reversal entry.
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
    {cmd::CreateVFrame, CreateVFrameCommand, "<id> [-COPY n] [-ECOUNT n] [-LOAD file] [-REPLACE] [-NOREV]",
     "creates a vector frame (undone when the map is left, unless -NOREV)"},
    {cmd::EditVFrame, EditVFrameCommand, "<id> <options>",
     "adds entities to a vector frame and edits its images"},
    {cmd::DeleteVFrame, DeleteVectorCommand, "<id>", "deletes the vector frame with that ID at once"},
    {cmd::CreateVTile, CreateVTileCommand, "<id> [options]",
     "creates a vector tile (undone when the map is left, unless -NOREV)"},
    {cmd::DeleteVTile, DeleteVectorCommand, "<id>", "deletes the vector tile with that ID at once"},
};
}  // namespace

std::span<const GameCommandRow> VectorDefCommandRows() { return rows; }

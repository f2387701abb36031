// Sound, FX, TileFX, RangeFX, FXCircleIterator, FXCircleIteratorEx.
#include "play/scripts/EffectCommands.h"

#include <cstring>
#include <string>

#include "graphics/TileEffects.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/Keywords.h"
#include "scenario/SoundSet.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"

namespace {

// A sound number, or when that reads as 0 a sound class word.
int SoundArg(const ScriptArg& a) {
  // A nonzero number wins. The text is matched exactly against the class words only when the
  // number reads as 0. For example, "PCHIT" gives 5, while "pchit" or any unknown word gives 0.
  if (a.number != 0) return a.number;
  static const std::pair<const char*, int> classes[] = {{"INVALID", 1}, {"STEP", 2},   {"PCMISS", 4}, {"PCHIT", 5},
                                                        {"NPCMISS", 6}, {"NPCHIT", 7}, {"BLIP", 8}};
  for (const auto& [word, id] : classes)
    if (a.text == word) return id;
  return 0;
}

bool SoundCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "Sound");
  // The sound argument is required, and a missing one fails through GameFail before anything
  // plays.
  const ScriptArg* sound = args.Next();
  if (!sound) return GameFail(engine);
  int mode = 0;
  // Only one mode word is read after the sound; any later argument is left unread. With no mode
  // word, mode stays 0.
  if (args.More()) {
    const ScriptArg* m = args.Next();
    static const struct {
      const char* word;
      int mode;
      const char* warning;
    } modes[] = {
        {"-SYNC", SoundSync, nullptr},
        {"-ASYNC", SoundAsync,
         "WARNING (Script, Sound -ASYNC): Do NOT use any subsequent control calls for ASYNC mode (-WAIT, etc.)"},
        {"-CONTINUAL", SoundContinual, nullptr},
        {"-STOP", SoundStop, "WARNING (Script, Sound -STOP): This command should only be used to stop a -CONTINUAL sound"},
        {"-USYNC", SoundUnsync,
         "WARNING (Script, Sound -USYNC): The command must be used again with the -WAIT option to complete USYNC mode"},
        {"-WAIT", SoundWait, "WARNING (Script, Sound -WAIT): This command should only be used to resolve a -USYNC sound"},
    };
    // The whole table is searched. A match sets the mode and sends that mode's warning, if it has
    // one, through DebugPrintLine. A word that matches no entry fails as an invalid option before
    // any sound plays.
    bool known = false;
    for (const auto& entry : modes)
      if (m->text == entry.word) {
        mode = entry.mode;
        if (entry.warning) DebugPrintLine("%s", entry.warning);
        known = true;
      }
    if (!known) return FailInvalidOption(engine, "Sound", m->text.c_str());
  }
  ScriptGame(context).PlayGameSound(SoundArg(*sound), mode);
  return true;
}

bool FXCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "FX");
  int32_t effect = 0;
  if (!args.NextInt(&effect)) return GameFail(engine);
  // The arguments are positional: an optional sound, then either -TARGET or an x with an optional
  // y. Without a position, the effect is drawn at the party's cell.
  const int sound = args.More() ? SoundArg(*args.Next()) : 0;
  int x = game.playerX, y = game.playerY;
  if (args.More()) {
    const ScriptArg& a = *args.Next();
    if (a.text == "-TARGET") {
      x = context.positionX, y = context.positionY;
    } else if (a.number >= 0) {
      x = a.number;
      y = args.More() ? args.Next()->number : 0;
    }
  }
  // ShowFX reports failure with a false result, which becomes a "Failed" script error.
  if (!ShowFX(game, effect, sound, x, y)) return Fail(engine, "FX", "Failed");
  return true;
}

// TileFX: the effect's settings and where it shows.
struct TileFXRun {
  ScriptContext& context;
  ScriptEngine& engine;
  FXParams params = {};
  int x = 0, y = 0;
  int sound = 0;
  bool whole = false;  // -FS: on every cell of the view
};

bool SetFXSound(TileFXRun& run, ArgCursor& args, const std::string&) {
  // The value after -SOUND is required; it goes through SoundArg, so a class word such as STEP
  // also works.
  const ScriptArg* s = args.Next("-SOUND");
  if (!s) return GameFail(run.engine);
  run.sound = SoundArg(*s);
  return true;
}

bool SetFXDelay(TileFXRun& run, ArgCursor& args, const std::string&) {
  int32_t ms = 0;
  if (!args.NextInt(&ms, "-DELAY")) return GameFail(run.engine);
  // The delay is stored in the 16-bit field of the effect parameters.
  run.params.delay = int16_t(ms);
  return true;
}

bool SetFXColour(TileFXRun& run, ArgCursor& args, const std::string&) {
  if (!args.Need(3, "-COLOR")) return GameFail(run.engine);
  // Each channel is cast to uint8_t, so only the low eight bits are kept; for example, 300 becomes
  // 44.
  run.params.red = uint8_t(args.Next()->number);
  run.params.green = uint8_t(args.Next()->number);
  run.params.blue = uint8_t(args.Next()->number);
  return true;
}

bool SetFXPosition(TileFXRun& run, ArgCursor& args, const std::string&) {
  if (!args.Need(2, "-POS")) return GameFail(run.engine);
  run.x = args.Next()->number;
  run.y = args.Next()->number;
  return true;
}

// TARGET and -TARGET: at PositionValue.
bool SetFXAtTarget(TileFXRun& run, ArgCursor&, const std::string&) {
  // This handler moves the position to the target but reads no argument, so TARGET and -TARGET
  // take no value.
  run.x = run.context.positionX, run.y = run.context.positionY;
  return true;
}

bool SkipEmptyCells(TileFXRun& run, ArgCursor&, const std::string&) {
  run.params.skipEmpty = 1;
  return true;
}

// TARGET and -TARGET share one handler, and -FS sets run.whole through SetsFlag.
const OptionRow<TileFXRun> tileFXOptions[] = {
    {"-SOUND", SetFXSound},     {"-DELAY", SetFXDelay},      {"-COLOR", SetFXColour},
    {"-POS", SetFXPosition},    {"TARGET", SetFXAtTarget},   {"-TARGET", SetFXAtTarget},
    {"-FS", SetsFlag<&TileFXRun::whole>}, {"-NOEMPTY", SkipEmptyCells},
};

bool TileFXCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "TileFX");
  int32_t tile = 0, repeats = 0;
  if (!args.NextInt(&tile) || !args.NextInt(&repeats)) return GameFail(engine);
  TileFXRun run{context, engine};
  // The position starts at the party's cell and the options may move it.
  run.x = game.playerX, run.y = game.playerY;
  if (!ReadOptions(args, run, tileFXOptions)) return false;
  const uint16_t sound = uint16_t(run.sound);
  // With -FS the multi-cell call is used, and no x or y is passed, so -POS and TARGET have no
  // effect there. The tile ID and the sound are narrowed to uint16_t for both calls.
  const int ok = run.whole ? TileOLFXMulti(game, uint16_t(tile), repeats, sound, &run.params)
                           : TileOLFX(game, run.x, run.y, uint16_t(tile), repeats, sound, &run.params);
  if (!ok) return Fail(engine, "TileFX", "Failed");
  return true;
}

bool RangeFXCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "RangeFX");
  const ScriptArg* colour = args.Next();
  if (!colour) return GameFail(engine);
  // The missile always starts at the party's cell and ends at the target position. The colour word
  // is turned into a value through the colour word table.
  ShowMissile(game, game.playerX, game.playerY, context.positionX, context.positionY,
              ParseWord(WordTable::Colour, colour->text));
  return true;
}

// PC (the centre left out) or TARGET (the centre included) and a radius of 1 to 8.
bool CircleCentre(ScriptContext& context, ArgCursor& args, ScriptEngine& engine, int* x, int* y, bool* centre,
                  int* radius) {
  const char* command = args.Command();
  // Both the position word and the radius must be present. An unknown position word or a radius
  // outside 1..8 prints its own SCRIPT ERROR and returns false, and each caller then fails through
  // GameFail.
  if (!args.Need(2)) return false;
  const std::string where = args.Next()->text;
  CGame& game = ScriptGame(context);
  if (where == "PC") {
    *x = game.playerX, *y = game.playerY, *centre = false;
  } else if (where == "TARGET") {
    *x = context.positionX, *y = context.positionY, *centre = true;
  } else {
    PrintLine("SCRIPT ERROR (%s): Invalid position %s", command, where.c_str());
    return false;
  }
  *radius = args.Next()->number;
  // For example, a radius of 0 or 9 is refused as "Invalid range", while 8 is accepted.
  if (*radius < 1 || *radius > 8) {
    PrintLine("SCRIPT ERROR (%s): Invalid range %d", command, *radius);
    return false;
  }
  (void)engine;
  return true;
}

bool FXCircleIteratorCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "FXCircleIterator");
  int x = 0, y = 0, radius = 0;
  bool centre = false;
  if (!CircleCentre(context, args, engine, &x, &y, &centre, &radius)) return GameFail(engine);
  int32_t tile = 0, sound = 0;
  // Options are read until the line ends. -TILE and -SOUND each take one value, and a repeated
  // option overwrites the earlier value. Any other word stops the command as an invalid option.
  // Tile and sound default to 0.
  while (args.More()) {
    const std::string w = args.Next()->text;
    if (w == "-TILE") {
      if (!args.NextInt(&tile, "-TILE")) return GameFail(engine);
    } else if (w == "-SOUND") {
      const ScriptArg* s = args.Next("-SOUND");
      if (!s) return GameFail(engine);
      sound = SoundArg(*s);
    } else {
      return FailInvalidOption(engine, "FXCircleIterator", w.c_str());
    }
  }
  // This overload takes only a tile and a sound, both narrowed to uint16_t.
  if (!FXCircleIterator(ScriptGame(context), x, y, radius, centre, uint16_t(tile), uint16_t(sound))) {
    return Fail(engine, "FXCircleIterator", "Error in FX function");
  }
  return true;
}

// FXCircleIteratorEx: the effect shown on the circle's cells.
struct CircleFXRun {
  // The definition starts zeroed, so any field no option sets is passed as 0.
  ScriptEngine& engine;
  FXDefinition def = {};
};

bool SetCircleColour(CircleFXRun& run, ArgCursor& args, const std::string&) {
  if (!args.Need(3, "-COLOR")) return GameFail(run.engine);
  run.def.red = uint8_t(args.Next()->number);
  run.def.green = uint8_t(args.Next()->number);
  run.def.blue = uint8_t(args.Next()->number);
  return true;
}

bool SetCircleSound(CircleFXRun& run, ArgCursor& args, const std::string&) {
  const ScriptArg* s = args.Next("-SOUND");
  if (!s) return GameFail(run.engine);
  run.def.sound = uint16_t(SoundArg(*s));
  return true;
}

// -FXTYPE (how it shows), -TYPE, -TILE (the effect's picture), -FTYPE (what
// follows it): one number each.
bool SetCircleNumber(CircleFXRun& run, ArgCursor& args, const std::string& word) {
  int32_t v = 0;
  if (!args.NextInt(&v, word.c_str())) return GameFail(run.engine);
  FXDefinition& def = run.def;
  // One handler serves four options, and the option word picks the field. Any word that is not one
  // of the first three writes post; by the option table, that word can only be -FTYPE.
  if (word == "-FXTYPE") def.mode = uint8_t(v);
  else if (word == "-TYPE") def.type = uint8_t(v);
  else if (word == "-TILE") def.id = uint16_t(v);
  else def.post = uint8_t(v);
  return true;
}

const OptionRow<CircleFXRun> circleFXOptions[] = {
    {"-COLOR", SetCircleColour},   {"-SOUND", SetCircleSound}, {"-FXTYPE", SetCircleNumber},
    {"-TYPE", SetCircleNumber},    {"-TILE", SetCircleNumber}, {"-FTYPE", SetCircleNumber},
};

bool FXCircleIteratorExCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "FXCircleIteratorEx");
  int x = 0, y = 0, radius = 0;
  bool centre = false;
  if (!CircleCentre(context, args, engine, &x, &y, &centre, &radius)) return GameFail(engine);
  CircleFXRun run{engine};
  if (!ReadOptions(args, run, circleFXOptions)) return false;
  // This overload takes the whole collected definition rather than a tile and a sound.
  if (!FXCircleIterator(ScriptGame(context), x, y, radius, centre, &run.def)) {
    return Fail(engine, "FXCircleIteratorEx", "Error in FX function");
  }
  return true;
}

// Each row ties a command code to its handler, its usage text and its description.
const GameCommandRow rows[] = {
    {cmd::Sound, SoundCommand, "<sound> [-SYNC|-ASYNC|-CONTINUAL|-STOP|-USYNC|-WAIT]",
     "plays a sound (a number or a sound class word such as STEP)"},
    {cmd::FX, FXCommand, "<effect> [<sound> [<x> [<y>]] | <sound> -TARGET]",
     "draws an effect at the party, a cell or the target position, with a sound"},
    {cmd::TileFX, TileFXCommand, "<effect> <parameter> [-SOUND s] [-DELAY ms] [-COLOR r g b] [-POS x y] ...",
     "draws a tile effect at the party's cell or the given position"},
    {cmd::RangeFX, RangeFXCommand, "<colour>", "draws a missile from the party to the target position"},
    {cmd::FXCircleIterator, FXCircleIteratorCommand, "PC|TARGET <range> [-TILE t] [-SOUND s]",
     "draws an effect over a circle of cells"},
    {cmd::FXCircleIteratorEx, FXCircleIteratorExCommand, "PC|TARGET <range> [options]",
     "draws a described effect over a circle of cells"},
};

}  // namespace

std::span<const GameCommandRow> EffectCommandRows() { return rows; }

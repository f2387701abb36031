#include "scenario/ScenarioConfig.h"

#include "data/KeywordTable.h"
#include "platform/Files.h"
#include "scenario/Keywords.h"
#include "scenario/LoadReport.h"
#include "scenario/ScanText.h"
#include "scenario/ScenarioFiles.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Holds the config being filled, the scenario number used for include paths and the optional
// plug-in hooks; whether a file is an included one is passed along as an argument rather than
// stored.
struct ConfigReader {
  ScenarioConfig& cfg;
  int scenarioNumber;
  const PlugInHooks* plugIns;

  void ReadText(const std::string& text, const std::string& fileName, bool included);
  void Apply(const std::string& key, const std::string& value, const std::string& fileName, bool included);
  void Include(const std::string& value, const std::string& fileName, bool included);
};

// One line: the keyword (up to a blank, colon or line end), then the value:
// the quoted text after a colon and blanks, or else the rest of the line from
// where that attempt stopped.
void ConfigReader::ReadText(const std::string& text, const std::string& fileName, bool included) {
  LoadSite site(fileName, text);
  ScanCursor c(text);
  bool inBlock = false;
  std::string key, value;
  while (!c.AtEnd()) {
    site.Mark(c.pos);
    const char* k = c.pos;
    while (!c.AtLineEnd() && !IsBlank(*c.pos) && *c.pos != ':') ++c.pos;
    // The keyword is cut to kMaxKeywordText characters, but the cursor still stops at the blank,
    // colon or line end that follows it.
    key.assign(k, std::min<size_t>(size_t(c.pos - k), kMaxKeywordText));
    bool unterminated = false;
    if (c.Literal(':')) {
      while (!c.AtLineEnd() && IsBlank(*c.pos)) ++c.pos;
      // When Quoted fails it leaves the cursor on the quote, so RestOfLine takes the line from the
      // quote on. Example: STRREADY: "0: Fists" gives 0: Fists, while M: "hi without a closing
      // quote is unterminated and the line is dropped below.
      QuotedResult q = c.Quoted(value, false);
      unterminated = q == QuotedUnterminated;
      if (q != QuotedOk) c.RestOfLine(value);
    } else {
      // Without a colon the value starts at the blank that ended the keyword, so FOOD 300 gives
      // the value " 300" with its leading space.
      c.RestOfLine(value);
    }
    // The line is finished before the checks below, so every continue already stands on the next
    // line.
    c.SkipLine();
    if (inBlock) {
      if (key == "*/") inBlock = false;
      continue;
    }
    if (key.empty() || key[0] == '#') continue;
    if (key == "/*") {
      inBlock = true;
      continue;
    }
    if (unterminated) {
      ScenarioMessage("ERROR (ReadConfigFile): Unterminated quoted text for %s", key.c_str());
      continue;
    }
    Apply(key, value, fileName, included);
  }
}

void ConfigReader::Include(const std::string& value, const std::string& fileName, bool included) {
  std::string_view name = Trim(value);
  bool warn = true;
  // -NOWARN counts only as a whole word, and only after it is a quoted name unwrapped. Without
  // -NOWARN the trimmed value is used as it stands.
  if (name.substr(0, 7) == "-NOWARN" && (name.size() == 7 || IsBlank(name[7]))) {
    warn = false;
    name = Trim(name.substr(7));
    if (!name.empty() && name[0] == '"') {
      size_t close = name.find('"', 1);
      if (close == std::string_view::npos) {
        ScenarioMessage("ERROR (ReadConfigFile): Unterminated quoted text for INCLUDE");
        return;
      }
      name = name.substr(1, close - 1);
    }
  }
  // An empty name skips this check and reaches the open-failure warning below.
  if (!name.empty() && !IsConfinedName(std::string(name))) {
    ScenarioMessage("ERROR (ReadConfigFile): Include file outside the game directory: %s", std::string(name).c_str());
    return;
  }
  std::string path = ScenarioPath(scenarioNumber, std::string(name));
  // A file read through INCLUDE may not include again, so only one level is followed.
  if (included) {
    ScenarioMessage("ERROR: Max 1 nested file exceeded; could not open %s", fileName.c_str());
    return;
  }
  std::string text;
  // An empty name also ends here, with a warning unless -NOWARN was given.
  if (name.empty() || !ReadScenarioText(path, text)) {
    if (warn) ScenarioMessage("WARNING: Could not open %s", path.c_str());
    return;
  }
  // The included file's lines are applied in place, before the remaining lines of the including
  // file.
  ReadText(text, path, true);
}

// One keyword line: the reader, the keyword and its value (also as a
// number and as a cursor), and the file it stands in.
struct ConfigLine {
  ConfigReader& reader;
  const std::string& value;
  const std::string& fileName;
  bool included;
  int32_t n;     // the value as a number
  // Each line gets a fresh cursor, so handlers that read words or numbers start at the beginning
  // of the value.
  ScanCursor v;  // on the value
  ScenarioConfig& cfg() { return reader.cfg; }
};

// These are narrowing casts: the 16-bit setters keep the low 16 bits and SetU8 the low 8, so 300
// given to a U8 field stores 44.
template <int16_t ScenarioConfig::*Field>
void SetS16(ConfigLine& l) {
  l.cfg().*Field = int16_t(l.n);
}
template <uint16_t ScenarioConfig::*Field>
void SetU16(ConfigLine& l) {
  l.cfg().*Field = uint16_t(l.n);
}
template <uint8_t ScenarioConfig::*Field>
void SetU8(ConfigLine& l) {
  l.cfg().*Field = uint8_t(l.n);
}
template <float ScenarioConfig::*Field>
void SetFloat(ConfigLine& l) {
  // Reads the text rather than l.n, so a value such as 1.5 keeps its fraction.
  l.cfg().*Field = DecimalToFloat(l.value);
}
template <OwnedText ScenarioConfig::*Field>
void SetText(ConfigLine& l) {
  l.cfg().*Field = l.value;
}
// A non-zero value sets the bit, zero clears it.
template <uint8_t ScenarioConfig::*Field, uint8_t Bit>
void SetBit(ConfigLine& l) {
  uint8_t& field = l.cfg().*Field;
  // Example: NOEVILXP 1 sets FlagNoEvilXp in flags, and NOEVILXP 0 clears just that bit and leaves
  // the others as they are.
  if (l.n)
    field |= Bit;
  else
    field &= uint8_t(~Bit);
}

void ReadWin(ConfigLine& l) {
  std::string word;
  uint16_t number;
  // Any other first word is ignored without a message; a missing number after KILL or FLAG leaves
  // both winType and winValue unchanged.
  if (!l.v.Word(word) || (word != "KILL" && word != "FLAG")) return;
  if (!l.v.U16(number)) {
    ScenarioMessage("ERROR (ReadConfigFile/WIN): Missing value after %s", word.c_str());
    return;
  }
  l.cfg().winType = word == "KILL" ? WinKill : WinFlag;
  l.cfg().winValue = number;
}

void ReadSidebarField(ConfigLine& l) {
  int32_t pos = 0;
  std::string word;
  // Both reads may fail: a missing position stays 0 and is reported below, and a missing word is
  // passed on as an empty word.
  l.v.Int(pos);
  l.v.Word(word);
  if (pos != 4 && pos != 5) {
    ScenarioMessage("ERROR (ReadConfigFile/SBFIELD): Invalid pos %d", pos);
    return;
  }
  (pos == 4 ? l.cfg().sbField4 : l.cfg().sbField5) = uint8_t(ParseWord(WordTable::SidebarField, word));
}

// One number sets the main value; three set the two further values, then
// the main one.
void ReadZoomEnemies(ConfigLine& l) {
  uint16_t values[4];
  // A fourth number is still read, so four numbers count as an error just like two; each value
  // stored is cut to 8 bits.
  int count = 0;
  while (count < 4 && l.v.U16(values[count])) ++count;
  ScenarioConfig& cfg = l.cfg();
  if (count == 1) {
    cfg.zoomEnemies = uint8_t(values[0]);
  } else if (count == 3) {
    cfg.zoomEnemies2 = uint8_t(values[0]);
    cfg.zoomEnemies3 = uint8_t(values[1]);
    cfg.zoomEnemies = uint8_t(values[2]);
  } else {
    ScenarioMessage("ERROR (ReadConfigFile/ZOOMENEMIES): Use 1 or 3 params");
  }
}

// LIGHTRATE and POISONRATE: two rates, both non-zero, else nothing changes.
void ReadGroundKey(ConfigLine& l) {
  int32_t rgb[3] = {0, 0, 0};
  for (int32_t& c : rgb)
    if (!l.v.Int(c) || c < 0 || c > 255) {
      ScenarioMessage("ERROR (ReadConfigFile/GROUNDKEY): Need three colour values 0 to 255");
      return;
    }
  // Packs the channels as 0xRRGGBB, so 255 0 128 gives 0xFF0080. A bad or missing channel returns
  // before groundKeyOn is touched.
  l.cfg().groundKeyOn = true;
  l.cfg().groundKey = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
}

void ReadRates(ConfigLine& l, bool light) {
  uint16_t a = 0, b = 0;
  // The second rate is read only after the first. Both are checked after being cut to 8 bits, so
  // 256 counts as 0 and is refused, while the message shows the uncut number.
  if (l.v.U16(a)) l.v.U16(b);
  if (uint8_t(a) == 0) {
    ScenarioMessage(light ? "ERROR (ReadConfigFile/LIGHTRATE): Invalid light rate %d"
                          : "ERROR (ReadConfigFile/POISONRATE): Invalid duration rate %d",
                    a);
    return;
  }
  if (uint8_t(b) == 0) {
    ScenarioMessage(light ? "ERROR (ReadConfigFile/LIGHTRATE): Invalid point rate %d"
                          : "ERROR (ReadConfigFile/POISONRATE): Invalid damage rate %d",
                    b);
    return;
  }
  ScenarioConfig& cfg = l.cfg();
  (light ? cfg.lightRate : cfg.poisonRate) = uint8_t(a);
  (light ? cfg.lightPointRate : cfg.poisonDamageRate) = uint8_t(b);
}

void LoadPlugIn(ConfigLine& l) {
  const PlugInHooks* plugIns = l.reader.plugIns;
  // Only a load hook that is present and returns false is reported; with no hooks the line is
  // ignored.
  if (plugIns && plugIns->load && !plugIns->load(l.value))
    ScenarioMessage("ERROR (ReadConfigFile PLUGIN): Could not create plugin manager");
}

void PlugInCommand(ConfigLine& l) {
  const PlugInHooks* plugIns = l.reader.plugIns;
  if (!plugIns || !plugIns->command) return;
  std::string answer = plugIns->command(l.value);
  // An empty answer prints nothing.
  if (!answer.empty()) PrintLine("%s", answer.c_str());
}

using SC = ScenarioConfig;

// Each row gives the keyword, its syntax, a description for the generated docs, and the handler;
// the handler finds l.n and l.v already set up by Apply.
constexpr KeywordRow<ConfigLine> kConfigRows[] = {
    {"CCPOINTS", "<points>", "points a new character's attributes share", &SetS16<&SC::ccPoints>},
    {"CCMINATTRIB", "<value>", "lowest attribute in character creation", &SetS16<&SC::ccMinAttrib>},
    {"CCMAXATTRIB", "<value>", "highest attribute in character creation (0: no limit)", &SetS16<&SC::ccMaxAttrib>},
    {"CCABMULT", "<decimal>", "multiplier turning attributes into the attack bonus", &SetFloat<&SC::ccAbMult>},
    {"CCDDBMULT", "<decimal>", "multiplier turning attributes into the damage bonus", &SetFloat<&SC::ccDdbMult>},
    {"CCSAVEMOD", "<value>", "added to a new character's three saving throws", &SetS16<&SC::ccSaveMod>},
    {"CCWEIGHTMULT", "<value>", "carrying capacity factor; non-zero switches weight limits on",
     [](ConfigLine& l) {
       SetS16<&SC::ccWeightMult>(l);
       // weightLimits follows the value on every CCWEIGHTMULT line, so a later 0 switches the
       // limits off again.
       l.cfg().weightLimits = l.cfg().ccWeightMult != 0;
     }},
    {"PCATTRIBMOD", "<value>", "added to the attribute terms of derived values and store prices",
     &SetS16<&SC::pcAttribMod>},
    {"STARTMAP", "<map>", "the map a new game starts on", &SetS16<&SC::startMap>},
    {"WIN", "KILL <creature definition> | FLAG <flag>", "the win condition", &ReadWin},
    {"FOOD", "<turns>", "turns between two meals (0: no food needed)", &SetS16<&SC::foodRate>},
    {"NOFOODDAMAGE", "<percent>", "share of its hit points a starving character loses (0: it dies)",
     &SetU8<&SC::noFoodDamage>},
    {"OFFER", "<multiplier>", "multiplier of the amount typed at the offer prompt", &SetU8<&SC::offerMult>},
    {"FPTURNINGFREE", "<0 or 1>", "turning in the first-person view costs no turn", &SetU8<&SC::fpTurningFree>},
    {"ITEMTERRAINCAP", "<capability>", "terrain capability for placing items (0: the player's)",
     &SetU16<&SC::itemTerrainCap>},
    {"NOEVILXP", "<0 or 1>", "no experience for creatures attacked while not hostile",
     &SetBit<&SC::flags, FlagNoEvilXp>},
    {"VERBOSITY", "<level>", "message style: 1 short, 2 full, 3 and above with dice details",
     &SetU8<&SC::verbosity>},
    {"TEXTPAUSE", "<value>", "initial text-pause setting of the text display", &SetU8<&SC::textPause>},
    {"STATS", "<0 or 1>", "layout of the statistics screen", &SetU8<&SC::statsType>},
    {"SBFIELD", "<4 or 5> <HP|FOOD|XP|GOLD|VHP|TORCHES|WIND|SP>", "what the sidebar shows on line 4 or 5",
     &ReadSidebarField},
    {"STRREADY", "<text>", "replaces the \"0: Hands\" line of the ready command", &SetText<&SC::strReady>},
    {"STRWEAR", "<text>", "replaces the \"0: Skin\" line of the wear command", &SetText<&SC::strWear>},
    {"EQUIPTYPE", "<0 or 1>", "1: the ready menu is titled READY: and offers Unready", &SetU8<&SC::equipType>},
    {"FXATTACK", "<effect>", "effect drawn at the target of a melee attack (0: none)", &SetS16<&SC::fxAttack>},
    {"FXDELAY", "<milliseconds>", "how long an effect without a sound stays on screen",
     [](ConfigLine& l) { l.cfg().fxDelay = uint32_t(l.n); }},
    {"AIDIAGONAL", "<0 or 1>", "creatures may move diagonally on overhead maps", &SetU8<&SC::aiDiagonal>},
    {"AIMOVETYPE", "<type>", "default creature movement rule of the maps", &SetU8<&SC::aiMoveType>},
    {"AINOWANDERFREQ", "<value>", "how often a wandering creature stays put", &SetU8<&SC::aiNoWanderFreq>},
    {"AIRETREATTYPE", "<type>", "how retreating creatures behave", &SetU8<&SC::aiRetreatType>},
    {"AIATTACKTYPE", "<NORMAL|CLOSEST|ZOOM>", "default attack targeting of the maps",
     [](ConfigLine& l) {
       std::string word;
       l.v.Word(word);
       l.cfg().aiAttackType = uint8_t(ParseWord(WordTable::AttackTargeting, word));
     }},
    {"AIDOGROUPRETREAT", "<0 or 1>", "a hostile group may retreat together (default on)",
     &SetBit<&SC::aiFlags, AiGroupRetreat>},
    {"AIDOGROUPDISBAND", "<0 or 1>", "a retreating group may disband (default on)",
     &SetBit<&SC::aiFlags, AiGroupDisband>},
    {"ATTACKERSDEFENDED", "<0 or 1>", "creatures the player attacks are defended by their group",
     &SetBit<&SC::aiFlags, AiAttackersDefended>},
    {"FINDENEMYDIST", "<distance>", "distance within which creatures look for an enemy",
     &SetS16<&SC::findEnemyDist>},
    {"GROUPRETREAT", "<percent>", "share of a hostile group lost before the rest retreat",
     &SetU8<&SC::groupRetreat>},
    {"RETREATCHECKDELAY", "<turns>", "turns between two checks for withdrawing from a zoom fight",
     &SetU8<&SC::retreatCheckDelay>},
    {"RETREATCHECKXP", "<value>", "experience term of the zoom-fight withdrawal roll", &SetS16<&SC::retreatCheckXp>},
    {"RETREATCHECKBASEXP", "<value>", "base experience of the zoom-fight withdrawal roll (negative: 0)",
     [](ConfigLine& l) {
       SetS16<&SC::retreatCheckBaseXp>(l);
       // Clamped after the store, so -5 ends as 0.
       if (l.cfg().retreatCheckBaseXp < 0) l.cfg().retreatCheckBaseXp = 0;
     }},
    {"RETREATCHECKDISTINC", "<value>", "increment per square of distance of the withdrawal roll",
     &SetS16<&SC::retreatCheckDistInc>},
    {"ZOOMENEMIES", "<main> | <second> <third> <main>", "how many enemies a zoom map is given",
     &ReadZoomEnemies},
    {"ZMSCREENLOCK", "<0 or 1>", "the view stays on the middle of a zoom map",
     &SetBit<&SC::flags, FlagZoomScreenLock>},
    {"LIGHTRATE", "<light rate> <point rate>", "light points used up at a speed tied to the food rate",
     [](ConfigLine& l) { ReadRates(l, true); }},
    {"POISONRATE", "<duration rate> <damage rate>", "poison acts every few turns, its damage multiplied",
     [](ConfigLine& l) { ReadRates(l, false); }},
    {"WIND", "<0 or 1>", "the world has wind", &SetU8<&SC::wind>},
    {"WINDCALM", "<percent>", "chance that a change of wind makes it calm", &SetU8<&SC::windCalm>},
    {"VMTYPE", "<type>", "when the view map is shown", &SetU8<&SC::vmType>},
    {"VMCHARTILE", "<tile>", "tile drawn for the player on the view map (0: none)", &SetU16<&SC::vmCharTile>},
    {"TURNSCRIPTDELETE", "<0 or 1>", "a map without a turn script drops the previous map's turn script runner",
     &SetBit<&SC::flags, FlagTurnScriptDelete>},
    {"VISIBILITY", "<0 or 1>", "the overhead view hides what the player cannot see", &SetU8<&SC::visibility>},
    {"ANIMATE", "<0 or 1>", "animate tiles on the overhead and first-person displays", &SetU8<&SC::animate>},
    {"GROUNDKEY", "<red> <green> <blue>",
     "object, creature and party frames show the ground beneath wherever they have this colour",
     &ReadGroundKey},
    {"VMANIMATE", "<0 or 1>", "animate tiles on the view map", &SetU8<&SC::vmAnimate>},
    {"TRAPUNSKILLED", "<percent>", "chance that an unskilled character may try a container's trap",
     &SetU8<&SC::trapUnskilled>},
    {"CFSAVE", "<0 or 1>", "named saves are written as one combined file", &SetU8<&SC::cfSave>},
    {"PARTY", "<size>", "most party members (0: no party)", &SetU8<&SC::party>},
    {"PARTYCC", "<count>", "party members created at the start of a new game", &SetU8<&SC::partyCc>},
    {"SCENARIOID", "<word>", "identifier needed to export and import characters",
     [](ConfigLine& l) { l.cfg().scenarioId = std::string(Trim(l.value)); }},  // one word, read back as such
    {"CHEAT", "<anything>", "makes the debug menu and cheat mode available",
     [](ConfigLine& l) { l.cfg().cheat = 1; }},
    {"PLUGIN", "<module>", "loads a plug-in module", &LoadPlugIn},
    {"PLUGINCMD", "<command>", "passes a command to the plug-ins and prints their answer", &PlugInCommand},
    {"M", "<text>", "prints the text as a message line", [](ConfigLine& l) { PrintLine("%s", l.value.c_str()); }},
    {"INCLUDE", "[-NOWARN] <file>", "reads another file of the scenario directory here (one level)",
     [](ConfigLine& l) { l.reader.Include(l.value, l.fileName, l.included); }},
};

const KeywordTable<ConfigLine>& ConfigKeywords() {
  // Built once, on the first call; Apply and the keyword docs both use this one table.
  static const KeywordTable<ConfigLine> table("scenario.dat", "scenario rules", kConfigRows);
  return table;
}

// Unknown keywords are passed over.
void ConfigReader::Apply(const std::string& key, const std::string& value, const std::string& fileName,
                         bool included) {
  const KeywordTable<ConfigLine>::Row* row = ConfigKeywords().Find(key);
  if (!row) return;
  // l.n is computed for every keyword, even when its handler reads the text or the cursor instead.
  ConfigLine line{*this, value, fileName, included, DecimalToInt(value), ScanCursor(value)};
  row->read(line);
}
}  // namespace

bool ReadConfigText(ScenarioConfig& config, int scenarioNumber, const std::string& text, const std::string& fileName,
                    const PlugInHooks* plugIns) {
  ConfigReader reader{config, scenarioNumber, plugIns};
  reader.ReadText(text, fileName, false);
  // Always true, because problems inside the text only produce messages.
  return true;
}

bool ReadConfigFile(ScenarioConfig& config, int scenarioNumber, const PlugInHooks* plugIns) {
  std::string path = ScenarioPath(scenarioNumber, "scenario.dat");
  std::string text;
  // scenario1.dat is tried only when scenario.dat cannot be read; false means neither file could
  // be read.
  if (!ReadScenarioText(path, text)) {
    path = ScenarioPath(scenarioNumber, "scenario1.dat");
    if (!ReadScenarioText(path, text)) return false;
  }
  return ReadConfigText(config, scenarioNumber, text, path, plugIns);
}

// A single table describes every keyword of scenario.dat.
std::vector<KeywordTableDocs> ScenarioConfigKeywordTables() { return {ConfigKeywords().Describe()}; }

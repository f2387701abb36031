#include "world/CharacterFile.h"

#include <algorithm>
#include <cstdio>

#include "platform/Files.h"
#include "platform/SaveTransaction.h"
#include "scenario/ScanText.h"
#include "text/Output.h"
#include "world/CharacterKeywords.h"
#include "world/CharacterMods.h"
#include "world/MapFile.h"

namespace {
// Both save functions begin their text with this line and a blank line.
constexpr const char* Header = "QUORVELLIAN914 DATA V1\n\n";

// Returns a cursor over the rest of the current line, without its newline, and moves `c` past the
// newline. A last line without a newline also works.
ScanCursor TakeLine(ScanCursor& c) {
  const char* start = c.pos;
  while (c.pos < c.end && *c.pos != '\n') ++c.pos;
  ScanCursor line(start, c.pos);
  if (c.pos < c.end) ++c.pos;
  return line;
}

// Output longer than the 256-byte buffer is cut off by snprintf; the newline is added after the
// buffer.
template <class... A>
void Put(std::string& s, const char* fmt, A... v) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, v...);
  s += buf;
  s += '\n';
}

}  // namespace

bool LoadPCText(PCRecord& pc, const std::string& input, std::string* scenarioId, int itemDefCount) {
  DebugPrintLine("Loading PC data");
  // Works on a copy, so dropping the CRs before line ends leaves the caller's text untouched.
  std::string text = input;
  DropLineEndCRs(text);
  ScanCursor c(text);
  PCSection section = PCSection::None;
  bool inComment = false;
  pc.def.state = 9;
  while (!c.AtEnd()) {
    c.SkipWhite();
    if (c.AtEnd()) break;
    std::string kw;
    // At most 511 characters of the first word are kept.
    c.LineWord(kw, 511);
    if (inComment) {
      if (kw == "*/") inComment = false;
      c.SkipLine();
      continue;
    }
    if (kw == "/*") {
      inComment = true;
      c.SkipLine();
      continue;
    }
    if (kw == "!GENERAL") section = PCSection::General;
    else if (kw == "!CHARACTER") section = PCSection::Character;
    else if (kw == "!INVENTORY") section = PCSection::Inventory;
    // Section headers have already changed `section`. Like blank, other '!' and '#' lines they are
    // then skipped, so an unknown '!' header keeps the current section.
    if (kw.empty() || kw[0] == '!' || kw[0] == '#') {
      c.SkipLine();
      continue;
    }
    if (section == PCSection::Inventory && kw == "INV:") {
      // The size is only peeked at. The cursor is moved back so that ReadInventoryEntries reads
      // the INV: line itself. If the size is missing, it stays 0.
      const char* save = c.pos;
      ScanCursor probe = TakeLine(c);
      int32_t size = 0;
      probe.Int(size);
      c.pos = save;
      std::vector<InvEntry> entries;
      if (!ReadInventoryEntries(c, entries)) return false;
      // A slot per item ID: never more than 16-bit IDs can name.
      pc.inventory = CGInventory(std::clamp(std::max(size, itemDefCount), 0, 65535));
      for (InvEntry& e : entries) {
        // Entries without their own ID are reported by their definition ID.
        const int id = e.id ? e.id : e.defId;
        if (!pc.inventory.Put(std::move(e))) PrintLine("ERROR (LoadInventoryEntry): Could not load item %d", id);
      }
      continue;
    }
    if (section == PCSection::Character && kw == "INV:") {
      // The vehicle's cargo: its entries run to their END line.
      if (!pc.vehicle) {
        PrintLine("ERROR (LoadPC): Could not load vehicle inventory, no vehicle object defined; ignoring");
        c.SkipLine();
        continue;
      }
      auto box = std::make_unique<Container>();
      if (!ReadContainerEntries(c, *box, "LoadLLInventoryEntry")) return false;
      pc.vehicle->cargo = std::move(box);
      continue;
    }
    // Any failing keyword ends the load with false, leaving `pc` partly filled.
    ScanCursor line = TakeLine(c);
    if (!ReadPCKeyword(section, pc, kw, line, scenarioId)) return false;
  }
  // A file without an INV: line still gets a slot for every item ID, as
  // one with it does: the character can be given items either way.
  if (pc.inventory.Size() < itemDefCount) pc.inventory.Resize(std::min(itemDefCount, 65535));
  pc.body.def = nullptr;
  return true;
}

// A file that cannot be read is reported and returns false before any field of `pc` is touched.
bool LoadPC(PCRecord& pc, const std::string& path, std::string* scenarioId, int itemDefCount) {
  std::string text;
  if (!AReadFile(path, text)) {
    PrintLine("ERROR (LoadPC): Could not open file: %s", path.c_str());
    return false;
  }
  return LoadPCText(pc, text, scenarioId, itemDefCount);
}

// Optional lines are only written when their value is nonzero or present, so loading them back is
// expected to leave those fields at zero.
std::string SavePCText(const PCRecord& pc, const ItemTable* items, const char* scenarioId) {
  DebugPrintLine("Saving PC data");
  std::string s = Header;
  s += "!GENERAL\n";
  Put(s, "BDEF: %d %d", pc.ownTile, pc.ownCap);
  Put(s, "DEF: %d %d", pc.def.tile, pc.def.terrainCap);
  Put(s, "POS: %d %d %d %d", pc.posMap, pc.posX, pc.posY, pc.posFacing);
  if (scenarioId) Put(s, "SCENID: %s", scenarioId);
  s += "\n!CHARACTER\n";
  // NAME is appended directly rather than through Put, so long names are not cut at Put's 256-byte
  // buffer.
  s += "NAME: " + (pc.def.name ? *pc.def.name : std::string()) + "\n";
  Put(s, "TYPE: %d %d %d", pc.cls, pc.race, pc.gender);
  Put(s, "LVLXP: %d %d", pc.level, pc.xp);
  Put(s, "ATTRIB: %d %d %d %d %d %d", pc.attrib[0], pc.attrib[1], pc.attrib[2], pc.attrib[3], pc.attrib[4],
      pc.attrib[5]);
  Put(s, "BCSTATS: %d %d %d %d %d", pc.baseAc, pc.baseAb, pc.baseDice, pc.baseSides, pc.baseDb);
  Put(s, "CSTATS: %d %d %d %d %d", pc.def.armourClass, pc.def.attackBonus, pc.def.damageDice, pc.def.damageSides,
      pc.def.damageBonus);
  if (pc.def.range) Put(s, "RANGE: %d", pc.def.range);
  if (pc.def.attackDelay) Put(s, "ATTACKDELAY: %d", pc.def.attackDelay);
  if (pc.def.attackEffect) Put(s, "AREFFECT: %d", pc.def.attackEffect);
  Put(s, "SAVES: %d %d %d", pc.def.saveReflex, pc.def.saveFortitude, pc.def.saveWill);
  Put(s, "HP: %d %d", uint16_t(pc.body.hp), pc.def.maxHp);
  if (pc.spMax) Put(s, "SP: %d %d", pc.sp, pc.spMax);
  Put(s, "CONDITION: %d %d %d %d", pc.body.attackImmobile, pc.body.moveImmobile, pc.body.poisonEffect,
      pc.body.sleepEffect);
  if (pc.body.poisonTimer) Put(s, "POISON: %d", pc.body.poisonTimer);
  if (pc.body.sleepEffect) Put(s, "SLEEP: %d %d", pc.body.sleepTurns, pc.body.sleepSave);
  if (pc.asleepMark) s += "SLEEPEX\n";
  Put(s, "EQUIPMENT: %d %d %d", pc.weapon, pc.armour, pc.spell);
  if (pc.shield) Put(s, "SHIELD: %d", pc.shield);
  if (pc.ammo) Put(s, "AMMO: %d", pc.ammo);
  Put(s, "INVWEIGHT: %u %u", pc.weight, pc.capacity);
  if (pc.morale) s += "MORALE:" + FormatMoraleLine(*pc.morale) + "\n";
  if (pc.pointMods && !pc.pointMods->entries.empty()) s += "POINTCM:" + FormatPointCMLine(*pc.pointMods) + "\n";
  if (pc.hasFlags) {
    // The count comes first, then "; number value" for each nonzero flag: count 20 with flag 3 set
    // to 1 writes FLAGS: 20; 3 1.
    std::string line = "FLAGS: " + std::to_string(pc.flagCount);
    for (const auto& f : pc.flags)
      if (f.second != 0) line += "; " + std::to_string(f.first) + " " + std::to_string(f.second);
    s += line + "\n";
  }
  if (pc.vehicleAc >= 0) Put(s, "VAC: %d", pc.vehicleAc);
  if (pc.ammoRequired || pc.ammoClass) Put(s, "AMMORQ: %d %d", pc.ammoRequired, pc.ammoClass);
  if (pc.resists && !pc.resists->entries.empty()) s += "RESIST:" + FormatResistLine(*pc.resists) + "\n";
  if (pc.creatureDef) Put(s, "CDEF: %d", pc.creatureDef);
  if (pc.npcDef) Put(s, "NPCDEF: %d", pc.npcDef);
  if (pc.recordId) Put(s, "ID: %d", pc.recordId);
  if (pc.vehicle) {
    const VehicleObject& v = *pc.vehicle;
    Put(s, "V: %d %d %d %d %d", v.id, v.defId, v.x, v.y, v.hp);
    if (v.cargo) s += WriteContainerEntries(*v.cargo, items);
    // The vehicle object holds the loaded ammunition while the party is aboard.
    const uint16_t ammo = v.ammo ? v.ammo : pc.vehicleAmmo;
    if (ammo) Put(s, "VAMMO: %d", ammo);
    if (v.name) s += "VNAME: \"" + *v.name + "\"\n";
  }
  // Of the kept lines, only those starting with SPELLS: are written back.
  for (const std::string& kept : pc.keptLines)
    if (kept.compare(0, 7, "SPELLS:") == 0) s += kept + "\n";
  s += "\n!INVENTORY\n";
  s += WriteInventoryEntries(pc.inventory, items);
  return s;
}

// The text is stored under `name` through the transaction. The error line shows the path the
// transaction gives for that name.
bool SavePC(const PCRecord& pc, SaveTransaction& save, const std::string& name, const ItemTable* items,
            const char* scenarioId) {
  if (!save.Put(name, SavePCText(pc, items, scenarioId))) {
    PrintLine("ERROR (SavePC): Could not open file: %s", save.PathOf(name).c_str());
    return false;
  }
  return true;
}

// Flags are numbered from 1, in the character file as in the scripts.
bool GetCharFlag(const PCRecord& pc, int flag, uint8_t* value) {
  // Any flag from 1 to flagCount without a stored pair reads as 0. Numbers outside that range fail
  // and leave *value unset.
  if (flag < 1 || flag > pc.flagCount) return false;
  *value = 0;
  for (const auto& [number, v] : pc.flags)
    if (number == flag) *value = static_cast<uint8_t>(v);
  return true;
}

// A value of 0 removes the pair, so the saved FLAGS line lists only nonzero flags. hasFlags is set
// even then, so the FLAGS line is still written.
bool SetCharFlag(PCRecord& pc, int flag, uint8_t value) {
  if (flag < 1 || flag > pc.flagCount) return false;
  auto& flags = pc.flags;
  const uint16_t number = static_cast<uint16_t>(flag);
  auto it = std::find_if(flags.begin(), flags.end(), [&](const auto& f) { return f.first == number; });
  if (value == 0) {
    if (it != flags.end()) flags.erase(it);
  } else if (it != flags.end()) {
    it->second = value;
  } else {
    flags.emplace_back(number, value);
  }
  pc.hasFlags = true;
  return true;
}

// Member 1 is pc.dat and member 3 is pc3.dat.
std::string MemberFileName(int k) { return k == 1 ? "pc.dat" : "pc" + std::to_string(k) + ".dat"; }

// ACTIVE follows the active member's PC: line, which is how LoadPartyText recognises it.
std::string SavePartyText(const PartyFile& party) {
  std::string s = Header;
  s += "LIST: " + std::to_string(party.size) + "\n";
  for (int k : party.members) {
    s += "PC: " + std::to_string(k) + "\n";
    if (k == party.active) s += "ACTIVE\n";
  }
  return s;
}

bool LoadPartyText(const std::string& input, PartyFile& out) {
  std::string text = input;
  DropLineEndCRs(text);
  ScanCursor c(text);
  // The output is reset first, so a failed load leaves no members from an earlier call.
  out = PartyFile();
  bool haveList = false;
  while (!c.AtEnd()) {
    c.SkipWhite();
    if (c.AtEnd()) break;
    std::string kw;
    c.LineWord(kw, 511);
    ScanCursor line = TakeLine(c);
    if (kw == "LIST:") {
      int32_t n = 0;
      const bool read = line.Int(n);
      // A later LIST: may not leave out members already listed.
      bool excludes = false;
      // Example: after PC: 4, a later LIST: 3 fails because member 4 would fall outside the list.
      for (int m : out.members) excludes |= m > n;
      if (!read || n < 1 || n > 255 || excludes) {
        PrintLine("ERROR (LoadParty): Failed to get list");
        return false;
      }
      out.size = n;
      haveList = true;
    } else if (kw == "PC:") {
      int32_t k = 0;
      if (!haveList) {
        PrintLine("ERROR (LoadParty): Failed to get list");
        return false;
      }
      if (!line.Int(k)) {
        PrintLine("ERROR (LoadParty PC): Could not read line");
        return false;
      }
      bool taken = false;
      for (int m : out.members) taken |= m == k;
      // Each member must lie between 1 and the listed size and may appear only once.
      if (k < 1 || k > out.size || taken) {
        PrintLine("ERROR (LoadParty PC): Failed to add to party character %d", k);
        return false;
      }
      out.members.push_back(k);
    } else if (kw == "ACTIVE" && !out.members.empty()) {
      out.active = out.members.back();
    }
  }
  if (out.members.empty()) return false;
  // Without an ACTIVE line, the first listed member becomes active.
  if (!out.active) out.active = out.members.front();
  return true;
}

// The sound set: its slots, SSET.dat, and play requests by ID and mode.
#include "scenario/SoundSet.h"

#include <cstdlib>
#include <string_view>

#include "data/KeywordTable.h"
#include "platform/Backend.h"
#include "scenario/LoadReport.h"
#include "scenario/ScenarioFiles.h"
#include "text/Output.h"
#include "text/TextDisplay.h"

// ---- the set's slots

CSoundSet::~CSoundSet() {
  // Dropping slot by slot frees each distinct sound once: DropSlot clears its slot first, so a
  // sound shared with alias slots is deleted only when the last slot holding it goes.
  for (int i = 0; i < Capacity(); ++i) DropSlot(i);
}

int CSoundSet::Init(int capacity) {
  // Existing slots are dropped first, so calling Init again on a filled set releases its sounds.
  for (int i = 0; i < Capacity(); ++i) DropSlot(i);
  return slots_.Init(capacity, 0);
}

// A linear search for another slot holding the same pointer; callers pass -1 after clearing the
// slot themselves, so every slot is checked.
bool CSoundSet::HeldBy(const CSoundObject* sound, int exceptIndex) const {
  for (int i = 0; i < Capacity(); ++i)
    if (i != exceptIndex && slots_.GetAt(i) == sound) return true;
  return false;
}

void CSoundSet::DropSlot(int index) {
  CSoundObject* sound = slots_.GetAt(index);
  // The slot must be cleared before HeldBy runs, or it would count as a holder and the sound would
  // never be freed.
  slots_.SetAt(index, 0, nullptr);
  if (sound && !HeldBy(sound, -1)) delete sound;
}

int CSoundSet::SetAt(int index, uint16_t id, CSoundObject* sound) {
  // On refusal nothing changes and the caller still owns the sound.
  if (id == 0 || !sound || index < 0 || index >= Capacity()) return 0;
  CSoundObject* old = slots_.GetAt(index);
  slots_.SetAt(index, id, sound);
  // The replaced sound survives when it is the new one or when another slot still holds it; e.g.
  // overwriting an alias slot of A leaves A alive in its first slot.
  if (old && old != sound && !HeldBy(old, -1)) delete old;
  return 1;
}

int CSoundSet::AddNext(uint16_t id, CSoundObject* sound) {
  const int index = slots_.Cursor();
  // SetAt places the sound and applies the release rule; the list's own AddNext is relied on
  // afterwards only to advance the cursor.
  if (!SetAt(index, id, sound)) return 0;
  slots_.AddNext(id, sound);  // the same slot again: moves the cursor on
  return 1;
}

CSoundObject* CSoundSet::Detach(uint16_t id) {
  CSoundObject* sound = Get(id);
  if (!sound) return nullptr;
  // Every slot with this pointer is cleared, aliases under other IDs included, so no slot keeps
  // pointing at the sound the caller now owns.
  for (int i = 0; i < Capacity(); ++i)
    if (slots_.GetAt(i) == sound) slots_.SetAt(i, 0, nullptr);
  return sound;
}

int CSoundSet::Delete(uint16_t id) {
  // Detaching first leaves no slot pointing at the deleted sound.
  CSoundObject* sound = Detach(id);
  if (!sound) return 0;
  delete sound;  // stops its plays before the samples go
  return 1;
}

int CSoundSet::CountSounds() const {
  int n = 0;
  for (int i = 0; i < Capacity(); ++i) {
    const CSoundObject* s = slots_.GetAt(i);
    bool first = s != nullptr;
    // A slot counts only when no earlier slot holds the same pointer: slots A, B, A and an empty
    // one give 2.
    for (int j = 0; first && j < i; ++j) first = slots_.GetAt(j) != s;
    n += first ? 1 : 0;
  }
  return n;
}

// ---- loading

std::unique_ptr<CSoundObject> LoadSoundFile(AudioDevice* device, const std::string& path) {
  auto sound = std::make_unique<CSoundObject>(device);
  // On either failure the unique_ptr frees the half-made sound.
  if (!sound->LoadWave(path) || !sound->OpenDevice()) return nullptr;
  return sound;
}

namespace {

std::string WavePath(const std::string& dir, int id) { return dir + "\\" + std::to_string(id) + ".wav"; }

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// One line of the file, read left to right; nothing is read past its end.
struct LineScan {
  std::string_view rest;
  void SkipBlanks() {
    while (!rest.empty() && Blank(rest.front())) rest.remove_prefix(1);
  }
  // Returns an empty view at the end of the line; lines hold no '\n', since the loader splits on
  // it.
  std::string_view Word() {
    SkipBlanks();
    size_t n = 0;
    while (n < rest.size() && !Blank(rest[n])) ++n;
    std::string_view w = rest.substr(0, n);
    rest.remove_prefix(n);
    return w;
  }
  // A decimal number with an optional sign, as formatted scanning reads it.
  bool Number(long long* out) {
    SkipBlanks();
    size_t n = 0;
    bool negative = false;
    // Only a leading sign is taken; a sign with no digits after it fails without consuming
    // anything beyond the blanks.
    if (n < rest.size() && (rest[n] == '-' || rest[n] == '+')) negative = rest[n++] == '-';
    const size_t digits = n;
    long long v = 0;
    while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') {
      // Digits past the point where v reaches 10^12 are consumed but ignored, so v cannot
      // overflow: fourteen nines read as 9999999999999, which the callers' range checks reject.
      if (v < 1000000000000LL) v = v * 10 + (rest[n] - '0');
      ++n;
    }
    if (n == digits) return false;
    rest.remove_prefix(n);
    *out = negative ? -v : v;
    return true;
  }
};

// atoi rules apply: leading digits only and 0 when there are none, so "7x" gives 7 and "x" gives
// 0.
int AtoiWord(std::string_view w) { return std::atoi(std::string(w).c_str()); }

}  // namespace

int AddSoundFile(CSoundSet& set, uint16_t id, const std::string& dir, AudioDevice* device) {
  if (id == 0) return 0;
  std::unique_ptr<CSoundObject> sound = LoadSoundFile(device, WavePath(dir, id));
  if (!sound || !set.AddNext(id, sound.get())) return 0;
  // Released only after AddNext succeeded; on failure the unique_ptr frees the sound here.
  sound.release();  // the set owns it
  return 1;
}

namespace {

// The state of one SSET.dat read and the line being read. A handler that
// returns false fails the whole set (its error line printed).
struct SoundSetLoad {
  AudioDevice* device;
  // A reference, so the load must not outlive the directory string it was built from.
  const std::string& dir;
  std::unique_ptr<CSoundSet> set;
  int filled = 0;  // entries stored since the SS: line
  LineScan line;

  // Stores at the next slot; more entries than the SS: count replace the
  // first ones, with a warning.
  bool Add(uint16_t id, CSoundObject* sound) {
    // With capacity 3 the fourth entry (filled 3) warns about slot 0. A capacity of 0 never warns,
    // and every AddNext on it fails because no index is in range.
    if (set->Capacity() > 0 && filled >= set->Capacity())
      ScenarioMessage("WARNING (LoadCreateSoundSet): More entries than the SS: count; slot %d is replaced",
                      filled % set->Capacity());
    if (!set->AddNext(id, sound)) return false;
    ++filled;
    return true;
  }
};

// A second SS: starts again: what was loaded before is released.
bool ReadSetCount(SoundSetLoad& l) {
  long long count = 0;
  if (!l.line.Number(&count)) {
    ScenarioMessage("ERROR (LoadCreateSoundSet): Sound count missing");
    return false;
  }
  if (count < 0 || count > 65535) {
    ScenarioMessage("ERROR (LoadCreateSoundSet): Invalid sound count %lld", count);
    return false;
  }
  // Assigning the new set destroys the previous one and every sound it held; the entry count
  // starts again.
  l.set = std::make_unique<CSoundSet>();
  l.filled = 0;
  if (!l.set->Init(int(count))) {
    ScenarioMessage("ERROR (LoadCreateSoundSet): Could not create sound set");
    return false;
  }
  return true;
}

// "first [last]": the wave files first.wav to last.wav. A line without a
// first number is passed over.
bool ReadSounds(SoundSetLoad& l) {
  long long number = 0;
  if (!l.line.Number(&number)) return true;
  // The number is cut to 16 bits: 65537 gives 1, -1 gives 65535, and 0 or 65536 give ID 0, which
  // fails below as an unloadable sound.
  const int first = uint16_t(number);
  int last = first;
  // A second number is looked for only when a blank follows the first; a second word that atoi
  // reads as 0 makes last smaller than first, so nothing is loaded.
  if (!l.line.rest.empty() && Blank(l.line.rest.front())) {
    const std::string_view next = l.line.Word();
    if (!next.empty()) last = AtoiWord(next);
  }
  // Checked after parsing, so a line with no first number is passed over even before any SS: line.
  if (!l.set) {
    ScenarioMessage("ERROR (LoadCreateSoundSet): The soundset has not been created");
    return false;
  }
  // The upper bound matters because last comes from atoi and may lie far above the ID range.
  for (int id = first; id <= last && id <= 65535; ++id) {
    const std::string wave = WavePath(l.dir, id);
    std::unique_ptr<CSoundObject> sound = id ? LoadSoundFile(l.device, wave) : nullptr;
    if (!sound) {
      ScenarioMessage("ERROR (LoadCreateSoundSet): Could not load sound %d (%s)", id, wave.c_str());
      return false;
    }
    if (!l.Add(uint16_t(id), sound.get())) {
      ScenarioMessage("ERROR (LoadCreateSoundSet): Could not add sound %d", id);
      return false;
    }
    sound.release();
  }
  return true;
}

bool ReadAlias(SoundSetLoad& l) {
  if (!l.set) {
    ScenarioMessage("ERROR (LoadCreateSoundSet, Alias): The soundset has not been created");
    return false;
  }
  long long alias = 0, target = 0;
  if (!l.line.Number(&alias) || !l.line.Number(&target)) {
    ScenarioMessage("ERROR (LoadCreateSoundSet, Alias): Argument underrun");
    return false;
  }
  // The target must already be loaded, so its S: line has to come before the ALIAS: line; the
  // alias slot shares the same pointer, which the set frees once.
  CSoundObject* sound = target > 0 && target <= 65535 ? l.set->Get(uint16_t(target)) : nullptr;
  if (!sound) {
    ScenarioMessage("ERROR (LoadCreateSoundSet, Alias): Could not get target %lld for alias %lld", target, alias);
    return false;
  }
  if (alias < 1 || alias > 65535 || !l.Add(uint16_t(alias), sound)) {
    ScenarioMessage("ERROR (LoadCreateSoundSet, Alias): Could not add object for alias %lld", alias);
    return false;
  }
  return true;
}

// Lines whose first word has no row, comment lines included, are skipped whole.
constexpr KeywordRow<SoundSetLoad, bool> kSoundSetRows[] = {
    {"SS:", "<count>", "creates the sound set with this many slots (a second SS: starts again)", &ReadSetCount},
    {"S:", "<first> [<last>]", "loads the wave files <first>.wav to <last>.wav", &ReadSounds},
    {"ALIAS:", "<alias> <target>", "the target's sound also plays under the alias ID", &ReadAlias},
};

const KeywordTable<SoundSetLoad, bool>& SoundSetKeywords() {
  static const KeywordTable<SoundSetLoad, bool> table("SSET.dat", "sound set", kSoundSetRows);
  return table;
}

}  // namespace

std::unique_ptr<CSoundSet> LoadCreateSoundSetText(AudioDevice* device, const std::string& dir,
                                                  const std::string& text, const std::string& path) {
  DebugPrintLine("Loading sound definitions");
  // Without a device or an output nothing is parsed, so none of the file's errors are reported.
  if (!device || device->OutputCount() < 1) {
    DebugPrintLine("No audio output: the sound set is not loaded");
    return nullptr;
  }
  LoadSite site(path, text);
  SoundSetLoad load{device, dir, nullptr, 0, {}};
  size_t start = 0;
  // Lines end at '\n' or at the end of the text; a trailing '\r' is a blank to LineScan, so CRLF
  // files read the same.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    site.Mark(text.data() + start);
    load.line = LineScan{std::string_view(text).substr(start, end - start)};
    start = end + 1;
    const KeywordTable<SoundSetLoad, bool>::Row* row = SoundSetKeywords().Find(load.line.Word());
    // A failing handler drops the whole set: returning here destroys load.set together with every
    // sound loaded so far.
    if (row && !row->read(load)) return nullptr;
  }
  // Null when the text had no SS: line.
  return std::move(load.set);
}

std::vector<KeywordTableDocs> SoundSetKeywordTables() { return {SoundSetKeywords().Describe()}; }

std::unique_ptr<CSoundSet> LoadCreateSoundSet(AudioDevice* device, const std::string& dir,
                                              const std::string& name) {
  const std::string path = dir + "\\" + name;
  std::string text;
  // An unreadable file prints only the same debug line and yields no set.
  if (!ReadScenarioText(path, text)) {
    DebugPrintLine("Loading sound definitions");
    return nullptr;
  }
  return LoadCreateSoundSetText(device, dir, text, path);
}

std::unique_ptr<CSoundSet> LoadScenarioSoundSet(int scenario) {
  // Without a backend the device is null and no set results.
  AudioDevice* device = Backend() ? &Backend()->Audio() : nullptr;
  return LoadCreateSoundSet(device, "DATA" + std::to_string(scenario), "SSET.dat");
}

int DeleteSoundID(CSoundSet* set, uint16_t id) { return set ? set->Delete(id) : 0; }

// The sound is freed when the parameter goes out of scope on return; the result only says whether
// there was one.
int FreeSoundObject(std::unique_ptr<CSoundObject> sound) { return sound ? 1 : 0; }

// ---- playing

CSoundObject* GetSoundObject(CSoundSet* set, uint16_t id) { return set ? set->Get(id) : nullptr; }

int PlaySoundObject(CSoundObject* s, int mode) {
  // No sound, or a sound registered without data (a script's CreateSound
  // without a file): nothing to play, and nothing wrong.
  if (!s || s->WaveSize() == 0) return 1;
  // Each mode maps to one call on the sound, whose result becomes the request's result; Wait
  // returns 1 however the wait ends.
  switch (mode) {
    case SoundAsync: return s->Start(false, false);
    case SoundContinual: return s->Start(false, true);
    case SoundStop: return s->Stop();
    case SoundUnsync: return s->Start(true, false);
    case SoundReleaseIfDone: return s->ReleaseIfDone();
    case SoundWait:
      s->WaitDone(60000, 100);
      return 1;
    // Reached by SoundSync and by every unlisted value, including 0, negatives and values above 7.
    default:
      // Synchronous; a play that outlasts the wait stays current.
      if (!s->Start(true, false)) return 0;
      s->WaitDone(60000, 100);
      return 1;
  }
}

int PlaySoundID(CSoundSet* set, int id, int mode) {
  // ID 0 succeeds before the set is checked, so it succeeds even with no set.
  if (id == 0) return 1;
  CSoundObject* sound = id > 0 && id <= 65535 ? GetSoundObject(set, uint16_t(id)) : nullptr;
  if (!sound) return 0;
  // The mode as played: 0 and values above 7 are synchronous plays.
  LogEvent("sound", "%d %d", id, mode < 1 || mode > 7 ? int(SoundSync) : mode);
  // The raw mode is passed on: mode 9 is logged as 1 and played by the default case as a
  // synchronous play.
  return PlaySoundObject(sound, mode);
}

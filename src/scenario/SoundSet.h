#pragma once
// The scenario's sound set: slots of (sound ID, sound), filled from
// DATA<n>\SSET.dat and the wave files "<dir>\<id>.wav", and the play
// requests by ID with their seven modes. An alias is a second ID whose slot
// holds the same sound as its target. The set owns every distinct sound
// once; no slot ever holds a sound that has been freed.
//
// SSET.dat, one keyword per line (the rest of an acted-on line is skipped):
//   # ...          a comment
//   SS: count      creates the set with `count` slots (a second SS: starts
//                  a new, empty set)
//   S: first [last]  loads first.wav .. last.wav (last = first when no
//                  second number follows on the line; last < first loads none)
//   ALIAS: alias target  the target's sound is also played under `alias`
// A missing wave file or any error fails the whole set.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/KeywordTable.h"
#include "data/PointerLists.h"
#include "platform/SoundObject.h"

class AudioDevice;

// Play modes of a request; 0 and values above 7 play synchronously too.
enum SoundMode : int {
  SoundSync = 1,       // start, wait for the end (60 s at most), release
  SoundAsync = 2,      // start and forget
  SoundContinual = 3,  // start looping
  SoundStop = 4,       // stop the current play
  SoundUnsync = 5,     // start and return; wait or release later
  SoundReleaseIfDone = 6,
  SoundWait = 7,
};

// The sound IDs the engine plays itself.
enum GameSoundId : int {
  SoundInvalid = 1, SoundStep = 2, SoundBump = 3, SoundPCMiss = 4, SoundPCHit = 5, SoundNPCMiss = 6,
  SoundNPCHit = 7, SoundBlip = 8, SoundCharGen = 9, SoundRangedMiss = 10, SoundRangedHit = 11,
};

class CSoundSet {
 public:
  CSoundSet() = default;
  ~CSoundSet();  // releases every sound once
  CSoundSet(const CSoundSet&) = delete;
  CSoundSet& operator=(const CSoundSet&) = delete;

  int Init(int capacity);
  // Stores at the next slot (wrapping round to slot 0). The set owns the
  // sound on success; a sound the slot held that no other slot holds is
  // released. ID 0 is refused.
  int AddNext(uint16_t id, CSoundObject* sound);
  // Puts a sound into a slot, with the same rule for the sound it held.
  int SetAt(int index, uint16_t id, CSoundObject* sound);
  // Empties every slot holding the sound of `id` (its aliases too) and frees
  // it. False for ID 0 or an ID not present.
  int Delete(uint16_t id);
  // Takes the sound of `id` out of every slot without freeing it (the
  // caller owns it then); null when absent.
  CSoundObject* Detach(uint16_t id);
  CSoundObject* Get(uint16_t id) { return id ? slots_.Get(id) : nullptr; }
  int FindIndex(uint16_t id) const { return id ? slots_.FindIndex(id) : -1; }
  int Capacity() const { return slots_.GetCount(); }
  CSoundObject* GetAt(int index) const { return slots_.GetAt(index); }
  uint16_t GetIdAt(int index) const { return slots_.GetIdAt(index); }
  // Distinct sounds held.
  int CountSounds() const;

 private:
  bool HeldBy(const CSoundObject* sound, int exceptIndex) const;
  void DropSlot(int index);  // empties it; frees its sound when no other slot holds it
  CVPIListOf<CSoundObject> slots_;
};

// A new sound: LoadWave and OpenDevice; null on failure.
std::unique_ptr<CSoundObject> LoadSoundFile(AudioDevice* device, const std::string& path);
// LoadSoundFile of "<dir>\<id>.wav", stored with AddNext.
int AddSoundFile(CSoundSet& set, uint16_t id, const std::string& dir, AudioDevice* device);
// Reads "<dir>\<name>"; null when it cannot be read, has no "SS:" line or
// fails (its error lines are printed). Without an audio output nothing is
// loaded.
std::unique_ptr<CSoundSet> LoadCreateSoundSet(AudioDevice* device, const std::string& dir, const std::string& name);
// The same over the file's text (`path` names it in messages).
std::unique_ptr<CSoundSet> LoadCreateSoundSetText(AudioDevice* device, const std::string& dir,
                                                  const std::string& text, const std::string& path);
// The keyword table of SSET.dat, for the authors' reference.
std::vector<KeywordTableDocs> SoundSetKeywordTables();
// SSET.dat of scenario n, on the backend's audio device.
std::unique_ptr<CSoundSet> LoadScenarioSoundSet(int scenario);
// False for no set, ID 0 or an unknown ID.
int DeleteSoundID(CSoundSet* set, uint16_t id);
int FreeSoundObject(std::unique_ptr<CSoundObject> sound);

CSoundObject* GetSoundObject(CSoundSet* set, uint16_t id);
// Carries out the mode; no sound succeeds silently.
int PlaySoundObject(CSoundObject* sound, int mode);
// ID 0 succeeds at once; no set or an unknown ID fails. A request that
// reaches a sound is written to the line log as "sound| ID MODE" (MODE 1 to
// 7; the synchronous 0 and above 7 as 1).
int PlaySoundID(CSoundSet* set, int id, int mode);

#pragma once
// The survivors of zoom fights the party retreated from: one record per
// encounter (the world creature's encounter ID), with the group's first
// total and what was left of it, so that the next fight against that
// creature meets only them. The records of a world map are written to
// egsave<m>.dat in the working save directory.
#include <cstdint>
#include <string>
#include <vector>

#include "play/zoom/EncounterGroups.h"

struct ZMEncInfo {
  uint16_t encounterID = 0;
  int initialTotal = 0;
  ZMSpecList specs;
};
using ZMEncList = std::vector<ZMEncInfo>;

// "egsave<m>.dat", the file of world map m.
std::string ZMEncFileName(int map);
// The file's text: the header line, then per record "EI:", "SL:" and its
// "E:" lines.
std::string SaveZMEncListText(const ZMEncList& list);
// Reads a survivor file's text into `out`; any error (printed, "ERROR
// (LoadZMEncList): ...") discards the whole list and gives false.
bool LoadZMEncListText(const std::string& text, ZMEncList& out);

// Appends a record.
void StoreZMEncInfo(ZMEncList& list, ZMEncInfo info);
// Takes the first record of an encounter out of the list; false when there
// is none.
bool TakeZMEncInfo(ZMEncList& list, uint16_t encounterID, ZMEncInfo& out);
// The sum of a record's amounts.
int ZMEncTotal(const ZMSpecList& specs);

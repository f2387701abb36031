#pragma once
// Definitions changed while the game runs (scripts): deleting creature and
// NPC definitions without leaving any creature pointing at a freed one.
class CGame;
struct CreatureDef;
struct NpcDef;

// Deletes every creature that uses the definition, on the current map and
// on the maps kept in the memory buffer; with `report` each gets the
// VerifyCreatureList line (a definition deleted under it), without it they
// go quietly (the definition was made for the map and is being undone).
void DropCreaturesUsing(CGame& game, const CreatureDef* def, bool report);
// The creatures that wear the NPC definition become plain creatures of
// their creature definition.
void PlainCreaturesOf(CGame& game, const NpcDef* def);

// Deletes creature definition `id`. Every creature using it, on the current
// map and on the maps kept in the memory buffer, is deleted first (with the
// VerifyCreatureList line). False when there is no such definition.
bool DeleteCreatureDefinition(CGame& game, int id);
// Deletes NPC definition `id`; the creatures that wore it stay as plain
// creatures of their creature definition. False when there is none.
bool DeleteNpcDefinition(CGame& game, int id);

#pragma once
// A character's known complex spells (the SPELLS: list of its file) and
// the check that decides whether a spell may be learnt.
#include <cstdint>
#include <vector>

class CGame;
struct PCRecord;

// Whether the character has a list of known spells, and its entries.
bool HasKnownSpellList(const PCRecord& r);
std::vector<uint16_t> KnownSpells(const PCRecord& r);
// Appends a spell (the list is made when there is none); false when the
// list is full.
bool AddKnownSpell(PCRecord& r, uint16_t spell);

// The check before a spell is given: 1 it may be learnt; 2 not in the
// class's spell list, 3 already known, 4 more spell points than the
// character's maximum; 0 no complex spells or no such spell.
enum SpellCheck { SpellUndefined = 0, SpellLearnable = 1, SpellNotInClass = 2, SpellKnown = 3, SpellTooCostly = 4 };
int VerifyCSpell(const CGame& game, const PCRecord& r, uint16_t spell);

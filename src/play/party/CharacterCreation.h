#pragma once
// Building a new character before a game: the creation menu and its three
// input styles (line prompts, the traditional form, the enhanced form with
// movable fields). Each fills in a name, a class, a race, a gender and six
// attributes bought from the scenario's budget of points; the derived values
// follow with CreateCharSetSecStats.
#include <memory>

class CGame;
struct PCRecord;

// The creation menu: 1 with the new record in *out, 2 cancelled, 0 failure.
int CreateCharacter(CGame& game, std::unique_ptr<PCRecord>* out);

// The interfaces on a record made from the template: 1 filled in,
// 2 cancelled, 0 failure.
int CreateCharInputPrompt(CGame& game, PCRecord& r);
int CreateCharInputFS(CGame& game, PCRecord& r);
int CreateCharInputFSv2(CGame& game, PCRecord& r);

// The quick instructions of the enhanced (true) or traditional form.
void CreationInstructions(const CGame& game, bool enhanced);

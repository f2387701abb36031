/*
 * Runs the P key's submenu: one key after "PARTY -- " picks an action, and each action checks the
 * party's state (existence, split, danger, map rules) before calling the party, split and
 * controller routines. Every path returns a CommandResult: TookTurn when a turn passed, NoTurn for
 * the prompt, Done when nothing more is due, Failed for an internal error. The options helpers
 * return 1, 2 or 0 instead, and Options maps these to the same results after any redraw a helper
 * asked for through game.redrawPending.
 */
#include "play/party/PartyCommands.h"

#include "platform/Keys.h"
#include "play/Combat.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/movement/Movement.h"
#include "play/StatusSidebar.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "text/GetString.h"
#include "text/Output.h"

namespace {
// No turn passes: the prompt follows unless the player may not act.
CommandResult Prompt(const CGame& game) {
  // Done rather than NoTurn keeps a prompt from being shown while the player may not act.
  return game.playerMayAct ? CommandResult::NoTurn : CommandResult::Done;
}

CommandResult Say(const CGame& game, const char* text) {
  PrintLine("%s", text);
  return Prompt(game);
}

// An internal error after the step had shown its outcome: the prompt comes
// first, then the controller's report.
CommandResult PromptedFailure(CGame& game) {
  // Same rule as Prompt: the prompt is printed only while the player may act.
  if (game.playerMayAct) game.CommandPrompt();
  return CommandResult::Failed;
}

// A member's number from the party's digits and letters: 1-9, A-F; 0 for
// the key '0'; -1 for any other key.
int PositionKey(int key) {
  if (key >= '0' && key <= '9') return key - '0';
  if (key >= 'A' && key <= 'F') return 10 + key - 'A';
  return -1;
}

// Callers treat 0 as no choice; a failed InputByte and a typed 0 both give it.
int AskPosition(const char* question) {
  Print("%s", question);
  uint8_t n = 0;
  if (!InputByte(&n)) return 0;
  return n;
}

CommandResult SetActive(CGame& game, int n) {
  if (!HasParty(game)) return Say(game, "NO PARTY!");
  if (PartySplit(game)) {
    PrintLine("SET");
    return Say(game, "Not when party is split");
  }
  Print("SET ");
  if (n == 0) {
    PrintLine("--");
    PartyList(game, false);
    n = AskPosition("Which? ");
    if (n == 0) return Prompt(game);
  } else {
    Print("%d -- ", n);
  }
  // SetActiveChar prints its own outcome, so both success (1) and refusal (2) just lead to the
  // prompt; only 0 is a failure.
  if (SetActiveChar(game, n) == 0) return PromptedFailure(game);
  return Prompt(game);
}

// Passes every member of a split party in turn: each pass is a turn of its
// own, so the turns are ended here, one after the other.
CommandResult PassAll(CGame& game) {
  if (!PartySplit(game)) return FromLegacy(Pass(game));
  PrintLine("PASS");
  // The loop stops once the active member is again the one that started, when the party is no
  // longer split or the player may not act, and in any case after one pass per position.
  const int start = game.party.active;
  for (int guard = 0; guard < game.party.size; ++guard) {
    // Cleared before each ended turn, so a value left by one pass does not carry into the next.
    game.arrival.howArrived = 0;
    if (!game.EndTurn()) return CommandResult::Failed;
    if (!game.playerMayAct || !PartySplit(game) || game.party.active == start) break;
    PrintLine("PASS");
  }
  return CommandResult::Done;
}

CommandResult List(CGame& game) {
  PrintLine("LIST");
  if (!HasParty(game)) return Say(game, "NO PARTY!");
  PrintLine("Active: %s", MemberName(*game.pc).c_str());
  PrintLine(PartySplit(game) ? "Party: (split)" : "Party: (unsplit)");
  PartyList(game, true);
  return Prompt(game);
}

CommandResult Ping(CGame& game) {
  PingParty(game);
  return Prompt(game);
}

CommandResult SplitOrGather(CGame& game) {
  if (!HasParty(game)) return Say(game, "NO PARTY!");
  // In the checks below, rule 3 forbids unsplitting, rule 1 forbids splitting, rules 0, 4 and 5
  // forbid unsplitting near danger, and rules 0 and 4 allow splitting only near danger.
  const int rule = PartySplitRule(game);
  if (PartySplit(game)) {
    PrintLine("UNSPLIT");
    if (rule == 3) return Say(game, "NOT HERE!");
    if ((rule == 0 || rule == 4 || rule == 5) && DangerNear(game, 0)) return Say(game, "NOT WHEN DANGER NEARBY!");
    if (!UnsplitPartyValid(game)) return Say(game, "You must gather your party before you can unsplit");
    GatherParty(game);
    if (!game.RedrawAll()) return CommandResult::Failed;
    PingParty(game);
    // Gathering uses up the turn; a split, below, returns to the prompt.
    return CommandResult::TookTurn;
  }
  Print("SPLIT -- ");
  if (PartyAttackType(game) != 2 || rule == 1) return Say(game, "NOT HERE!");
  if ((rule == 0 || rule == 4) && !DangerNear(game, 0)) return Say(game, "NOT HERE!");
  if (game.pc && game.pc->vehicle) return Say(game, "NOT IN VEHICLE!");
  int d = -1;
  // The key gives SplitParty's direction: Space 4 (here), Up 0, Right 1, Down 2, Left 3; any other
  // key cancels.
  switch (GetKey()) {
    case keys::Space: d = 4, Print("HERE"); break;
    case keys::Left: d = 3, Print("WEST"); break;
    case keys::Up: d = 0, Print("NORTH"); break;
    case keys::Right: d = 1, Print("EAST"); break;
    case keys::Down: d = 2, Print("SOUTH"); break;
    default: return Say(game, "NONE!");
  }
  PrintNewLine();
  // 0 is an internal error, 2 a refusal; on success the map is redrawn and the party pinged.
  const int r = SplitParty(game, d);
  if (r == 0) return CommandResult::Failed;
  if (r == 2) return Say(game, "Could not split party");
  game.redrawPending = true;
  if (!game.RedrawAll()) return CommandResult::Failed;
  PingParty(game);
  return Prompt(game);
}

CommandResult Wait(CGame& game) {
  if (!HasParty(game)) return Say(game, "NO PARTY!");
  if (!PartySplit(game)) {
    PrintLine("WAIT");
    return Say(game, "Party must be split");
  }
  SetTextPause(false);
  PrintLine("WAIT");
  PrintLine("C: Current character");
  PrintLine("A: All except current character");
  PrintLine("U: Unwait all");
  Print("Which? ");
  switch (GetKey()) {
    // The active member is never marked here, so at least one member stays free to act; no turn
    // passes.
    case 'A':
      PrintLine("A");
      for (int k = 1; k <= game.party.size; ++k)
        if (PCRecord* m = game.PartyMember(k); m && k != game.party.active) m->waiting = true;
      return Prompt(game);
    case 'U':
      PrintLine("U");
      for (int k = 1; k <= game.party.size; ++k)
        if (PCRecord* m = game.PartyMember(k)) m->waiting = false;
      return Prompt(game);
    case 'C':
      PrintLine("C");
      // The active member may wait only while another member that is not waiting remains; waiting
      // uses its turn.
      if (CountNotWaiting(game) <= 1) return Say(game, "The last character may not wait");
      game.pc->waiting = true;
      return CommandResult::TookTurn;
    default:
      PrintNewLine();
      return Prompt(game);
  }
}

CommandResult MemberSheet(CGame& game) {
  PrintLine("STATS --");
  PartyList(game, false);
  const int n = AskPosition("Which? ");
  PCRecord* m = game.PartyMember(n);
  if (!m) return Prompt(game);
  // Ctrl held while answering selects the detailed sheet; without a key input object the plain one
  // is used.
  const bool detailed = GetKeyInput() && GetKeyInput()->IsControlDown();
  const CommandResult sheet = game.Controller().MemberSheet(m, detailed);
  if (sheet == CommandResult::Failed) return PromptedFailure(game);
  // The list form is followed by its own prompt, then by the party menu's.
  FinishCommand(game, sheet);
  return Prompt(game);
}

// ---- the options submenu

int CreatePartyOption(CGame& game) {
  // Every outcome, a failed CreateParty included, returns 1, so this option never ends the turn or
  // fails.
  if (HasParty(game)) {
    PrintLine("Party already exists");
    return 1;
  }
  PrintLine("NOTE: This is entirely optional and is not required in order to allow new party members to join.");
  Print("Create party? ");
  if (!AskYesNo()) {
    PrintLine("Party not created");
    return 1;
  }
  if (!CreateParty(game)) {
    PrintLine("ERROR: Could not create party");
    return 1;
  }
  RequestPartyDisplay(game);
  DrawPartyDisplay(game);
  PrintLine("Done");
  return 1;
}

int DisbandOption(CGame& game) {
  if (!HasParty(game)) {
    PrintLine("No party to disband");
    return 1;
  }
  if (PartySplit(game)) {
    PrintLine("Not when party is split");
    return 1;
  }
  // DropParty leaves the active member playing alone, so only a one-member party may be disbanded.
  if (CountMembers(game) > 1) {
    PrintLine("You must first remove or delete all but one character");
    return 1;
  }
  Print("Disband party? ");
  if (!AskYesNo()) return 1;
  DropParty(game);
  // The party's files are not touched now; the flag makes the next save drop them.
  game.party.flags |= PartyFlagDeleteFiles;
  ClearPartyDisplay(game);
  RequestPartyDisplay(game);
  if (!game.RedrawAll()) return 0;
  PrintLine("Done");
  return 1;
}

int ReorderOption(CGame& game) {
  if (!HasParty(game)) {
    PrintLine("NO PARTY!");
    return 1;
  }
  if (PartySplit(game)) {
    PrintLine("Not when party is split");
    return 1;
  }
  PartyList(game, false);
  const int from = AskPosition("Move which? ");
  if (!game.PartyMember(from)) {
    PrintLine("NONE!");
    return 1;
  }
  const int to = AskPosition("To where? ");
  // The target is only range-checked here; MovePartyMember may still refuse it.
  if (to < 1 || to > game.party.size) {
    PrintLine("NONE!");
    return 1;
  }
  if (!MovePartyMember(game, from, to)) {
    PrintLine("Failed");
    return 1;
  }
  PartyList(game, false);
  DrawPartyDisplay(game);
  return 1;
}

int RemoveOption(CGame& game) {
  if (!HasParty(game)) {
    PrintLine("NO PARTY!");
    return 1;
  }
  if (PartySplit(game)) {
    PrintLine("Not when party is split");
    return 1;
  }
  // The member is left on this map as a creature, so the map must be saved, the attack type 2 and
  // no danger near.
  if (game.mapData.save == 0) {
    PrintLine("Not here (this map is not saved)");
    return 1;
  }
  if (PartyAttackType(game) != 2) {
    PrintLine("Not here");
    return 1;
  }
  if (DangerNear(game, 0)) {
    PrintLine("Not when danger nearby");
    return 1;
  }
  PartyList(game, false);
  const int n = AskPosition("Which? ");
  PCRecord* m = game.PartyMember(n);
  if (!m) {
    PrintLine("Could not get character %d", n);
    return 1;
  }
  // recordId 0 marks what the messages call a main character: it may be deleted (X) but not
  // removed.
  if (m->recordId == 0) {
    PrintLine("You may not remove a main character");
    PrintLine("You may delete it from the party (although it will be lost if you do so)");
    return 1;
  }
  if (n == game.party.active) {
    PrintLine("You may not remove the active character");
    return 1;
  }
  if (m->creatureDef == 0) {
    PrintLine("This character cannot be removed from the party (missing creature type ID)");
    return 1;
  }
  if (!MemberPresent(*m) || m->body.hp < 1) {
    PrintLine("This character is dead or going to die without help and therefore cannot be removed from the party");
    return 1;
  }
  Print("Are you sure you wish to remove %s from the party? ", MemberName(*m).c_str());
  if (!AskYesNo()) return 1;
  const uint16_t type = m->creatureDef;
  // The creature is made first, on the player's cell with the member's type and npc definition; if
  // that fails the party is left as it was.
  const int id = CreateApplyCreature(game, type, game.playerX, game.playerY, m->npcDef);
  if (!id) {
    PrintLine("ERROR: Could not add creature to map");
    return 1;
  }
  std::unique_ptr<PCRecord> taken = TakePartyMember(game, n, true);
  if (!taken) {
    PrintLine("Could not remove character from party");
    return 1;
  }
  // The new creature is flagged as keeping a party member and takes the member's current hit
  // points.
  if (CreatureObject* c = game.creatures->Get(id)) {
    c->flags |= CreatureSavesPC;
    c->hp = taken->body.hp;
  }
  // Kept by creature type; the write-back flag has the next save write it to the matching pcid
  // file.
  game.party.formerMembers[type] = std::shared_ptr<PCRecord>(std::move(taken));
  game.party.flags |= PartyFlagWriteBack;
  DrawPartyDisplay(game);
  game.redrawPending = true;
  PrintLine("Done");
  return 1;
}

int DeleteOption(CGame& game) {
  if (!HasParty(game)) {
    PrintLine("NO PARTY!");
    return 1;
  }
  PartyList(game, false);
  const int n = AskPosition("Which? ");
  PCRecord* m = game.PartyMember(n);
  if (!m) {
    PrintLine("Could not get character %d", n);
    return 1;
  }
  // Main characters are counted so that the last one can never be deleted.
  int mains = 0;
  for (int k = 1; k <= game.party.size; ++k)
    if (const PCRecord* o = game.PartyMember(k); o && o->recordId == 0) ++mains;
  if (m->recordId == 0 && mains <= 1) {
    PrintLine("You may not delete the last main character");
    return 1;
  }
  if (n == game.party.active) {
    PrintLine("You may not delete the active character");
    // In a split party a stuck active member may be killed instead: its hit points become 0 and
    // result 2 ends the turn.
    if (!PartySplit(game)) return 1;
    PrintLine("However, you may kill this character.  This option is intended for if it is stuck.  Keep in mind "
              "that you could instead reload from your most recent save.");
    WaitAnyKey();
    Print("Do you wish to kill this character? ");
    if (!AskYesNo()) return 1;
    ShowFXAtParty(game, 7, 0);
    game.pc->body.hp = 0;
    DrawSidebar(game);
    return 2;  // the turn ends
  }
  PrintLine("!!!WARNING: This option is for special purposes only.  The character will be lost for good; "
            "its items go with it.");
  WaitAnyKey();
  Print("Are you sure you wish to delete %s from the party? ", MemberName(*m).c_str());
  if (!AskYesNo()) return 1;
  // A split party keeps the gap so the others keep their positions; an unsplit one closes it.
  if (!TakePartyMember(game, n, !PartySplit(game))) {
    PrintLine("ERROR: Could not remove character from party");
    return 1;
  }
  UpdateMemberTiles(game);
  DrawPartyDisplay(game);
  game.redrawPending = true;
  PrintLine("Done");
  return 1;
}

CommandResult Options(CGame& game) {
  SetTextPause(false);
  PrintLine("OPTIONS");
  PrintLine("O: Reorder party");
  PrintLine("R: Remove character from party");
  PrintLine("D: Disband party");
  PrintLine("C: Create party");
  PrintLine("X: Delete character from party");
  PrintLine("V: Skip disabled character view change (toggle on/off)");
  Print("Which? ");
  const int key = GetKey();
  int r = 1;
  switch (key) {
    case 'C': PrintLine("C"); r = CreatePartyOption(game); break;
    case 'D': PrintLine("D"); r = DisbandOption(game); break;
    case 'O': PrintLine("O"); r = ReorderOption(game); break;
    case 'R': PrintLine("R"); r = RemoveOption(game); break;
    case 'V':
      PrintLine("V");
      game.party.flags ^= PartyFlagSkipDisabled;
      PrintLine("Skip view change of disabled characters: %d", (game.party.flags & PartyFlagSkipDisabled) ? 1 : 0);
      break;
    case 'X': PrintLine("X"); r = DeleteOption(game); break;
    default: PrintNewLine(); break;
  }
  // A redraw a helper asked for happens before its result is acted on, even when that result ends
  // the turn or is a failure.
  if (game.redrawPending && !game.RedrawAll()) return CommandResult::Failed;
  if (r == 2) return CommandResult::TookTurn;
  if (r == 0) return CommandResult::Failed;
  return Prompt(game);
}
}  // namespace

CommandResult PartyCommand(CGame& game) {
  if (!game.playerMayAct) return CommandResult::Done;
  Print("PARTY -- ");
  const int key = GetKey();
  if (const int n = PositionKey(key); n >= 0) return SetActive(game, n);
  switch (key) {
    case keys::Space: return PassAll(game);
    case 'L': return List(game);
    case 'O': return Options(game);
    case 'P': return Ping(game);
    case 'S': return SplitOrGather(game);
    case 'T': return PartyTrade(game);
    case 'W': return Wait(game);
    case 'Z': return MemberSheet(game);
    default: return Say(game, "WHAT?");
  }
}

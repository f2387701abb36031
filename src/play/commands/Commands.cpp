// From a key to a player command in overhead play (mode 2) and first-person
// play (mode 3).
#include "platform/Keys.h"
#include "play/ActionCommands.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/commands/Commands.h"
#include "play/locations/Locations.h"
#include "play/movement/Movement.h"
#include "play/RestYellMove.h"
#include "play/ObjectState.h"
#include "play/items/InventoryList.h"
#include "play/items/ItemCommands.h"
#include "play/party/PartyCommands.h"
#include "play/powers/Spells.h"
#include "play/trade/Offers.h"
#include "play/vehicles/Flight.h"
#include "play/vehicles/VehicleRules.h"
#include "play/vehicles/Vehicles.h"
#include "text/GetString.h"
#include "text/Output.h"

namespace {
// Both are false when there is no key input object; the modifier state is read when the call is
// made, not stored with the key.
bool ControlDown() { return GetKeyInput() && GetKeyInput()->IsControlDown(); }
bool ShiftDown() { return GetKeyInput() && GetKeyInput()->IsShiftDown(); }

// Key-map command codes of the moves and the commands built so far.
enum Code {
  // The numbers a key map hands back; any value without a case here, such as 13 or 30, ends in the
  // default branch of RunCommand as an illegal command.
  CodeWest = 1, CodeEast = 2, CodeNorth = 3, CodeSouth = 4, CodeAttack = 5, CodeBoard = 6, CodeCast = 7,
  CodeDescend = 8, CodeDrop = 9, CodeEnter = 10, CodeFire = 11, CodeGet = 12, CodeIgnite = 14, CodeInventory = 15,
  CodeJump = 16, CodeKlimb = 17, CodeLaunch = 18,
  CodeLook = 19, CodeMagic = 20, CodeMoveNPC = 21, CodeNegate = 22, CodeOffer = 23, CodePass = 24, CodeParty = 25,
  CodeQuit = 26, CodeQuitNoSave = 27, CodeReady = 28, CodeRest = 29, CodeTalk = 31, CodeUnlock = 32, CodeUse = 33,
  CodeUseInventory = 34, CodeUseVehicle = 35, CodeView = 36, CodeWear = 37, CodeXit = 38, CodeYell = 39,
  CodeStats = 40, CodeStatsList = 41,
};
}  // namespace

// For commands that still return an int: the refusal prints its own prompt and returns 1, so the
// caller must not call FinishCommand as well.
int Refuse(CGame& game, const char* text) {
  PrintLine("%s", text);
  game.CommandPrompt();
  return 1;
}

// No prompt here; FinishCommand shows it for NoTurn, so pairing this with Refuse would prompt
// twice.
CommandResult Refused(const char* text) {
  PrintLine("%s", text);
  return CommandResult::NoTurn;
}

CommandResult Illegal(CGame& game) {
  // When the player may not act, the command stays silent and returns Done, so FinishCommand shows
  // no prompt either.
  if (!game.playerMayAct) return CommandResult::Done;
  PrintLine("-ILLEGAL COMMAND!");
  return CommandResult::NoTurn;
}

int IllegalCommand(CGame& game) {
  if (game.playerMayAct) {
    PrintLine("-ILLEGAL COMMAND!");
    game.CommandPrompt();
  }
  // Returns 1 in both cases; the silent case counts as handled.
  return 1;
}

// The two modes share HandleKey; the flag picks mode 3 or mode 2 for the key maps and the
// first-person forms of the commands.
int HandleOverheadKey(CGame& game, int key) { return HandleKey(game, key, false); }
int HandleFirstPersonKey(CGame& game, int key) { return HandleKey(game, key, true); }

CommandResult RunCommand(CGame& game, int code, bool fp) {
  switch (code) {
    // In first person, west and east turn in place, while north and south step ahead or back
    // relative to the facing through StepFacing.
    case CodeWest: return fp ? FirstPersonTurn(game, -1) : OverheadMove(game, -1, 0, "WEST");
    case CodeEast: return fp ? FirstPersonTurn(game, 1) : OverheadMove(game, 1, 0, "EAST");
    case CodeNorth: return fp ? StepFacing(game, 0, "ADVANCE") : OverheadMove(game, 0, -1, "NORTH");
    case CodeSouth: return fp ? StepFacing(game, 2, "RETREAT") : OverheadMove(game, 0, 1, "SOUTH");
    case CodeAttack: return fp ? AttackAheadCommand(game) : AttackCommand(game);
    case CodeLook: return fp ? LookRelativeCommand(game) : LookCommand(game);
    case CodeTalk: return fp ? Illegal(game) : TalkCommand(game);
    // Offers also need a nonzero offer multiplier in the scenario; talk, offer and fire are
    // illegal in first person.
    case CodeOffer: return fp || !game.scenario.config.offerMult ? Illegal(game) : OfferCommand(game);
    case CodeDrop: return DropCommand(game);
    case CodeCast: return CastCommand(game);
    case CodeMagic: return MagicCommand(game);
    case CodeGet: return GetCommand(game);
    case CodeIgnite: return IgniteCommand(game);
    case CodeInventory: return InventoryListCommand(game);
    case CodeNegate: return NegateCommand(game);
    case CodeReady: return ReadyCommand(game);
    case CodeUnlock: return fp ? UnlockAheadCommand(game) : UnlockCommand(game);
    // One UseCommand with the modes 0, 1 and 2 for use, use from the inventory and use the
    // vehicle.
    case CodeUse: return UseCommand(game, 0);
    case CodeUseInventory: return UseCommand(game, 1);
    case CodeUseVehicle: return UseCommand(game, 2);
    case CodeView: return ViewCommand(game);
    case CodeWear: return WearCommand(game);
    // Descend and climb share KlimbDescend; true selects descend.
    case CodeDescend: return KlimbDescend(game, true);
    case CodeEnter: return Enter(game);
    case CodeJump: return Jump(game);
    case CodeMoveNPC: return MoveNPCCommand(game);
    case CodeRest: return RestCommand(game);
    case CodeYell: return YellCommand(game);
    case CodeKlimb: return KlimbDescend(game, false);
    case CodeLaunch: return LaunchCommand(game);
    case CodePass: return PassCommand(game);
    case CodeParty:
      // The party menu; refused without a party (the P key passes then,
      // see HandleKey).
      if (game.scenario.config.party > 0) return PartyCommand(game);
      return Illegal(game);
    case CodeQuit:
    case CodeQuitNoSave:
      // The controller decides the result; the no-save code passes true.
      return game.Controller().QuitGame(code == CodeQuitNoSave);
    case CodeStats:
    case CodeStatsList: {
      // The sheets are the controller's information keys Z and Control+Z.
      bool handled = false;
      // The two sheet codes are forwarded as the key Z, with Control standing for the list; a key
      // the controller does not handle counts as illegal.
      const CommandResult result = game.Controller().InfoKey('Z', code == CodeStatsList, &handled);
      return handled ? result : Illegal(game);
    }
    case CodeXit: return XitCommand(game);
    case CodeBoard: return BoardCommand(game);
    case CodeFire: return fp ? Illegal(game) : FireCommand(game);
    default:
      // A key-map code without a command.
      return Illegal(game);
  }
}

int RunCode(CGame& game, int code, bool fp) { return FinishCommand(game, RunCommand(game, code, fp)); }

// For TookTurn, the result is EndTurn's own, so a world-turn error comes back as 0. The final
// return covers values outside the enum.
int FinishCommand(CGame& game, CommandResult result) {
  switch (result) {
    case CommandResult::TookTurn: return game.EndTurn();
    case CommandResult::NoTurn: game.CommandPrompt(); return 1;
    case CommandResult::Done: return 1;
    case CommandResult::Failed: return 0;
  }
  return 0;
}

CommandResult FailedAfterPrompt(CGame& game) {
  // The prompt comes first so that the player can act again before the report; FinishCommand then
  // returns 0 without a second prompt.
  game.CommandPrompt();
  return CommandResult::Failed;
}

CommandResult StepFacing(CGame& game, int turn, const char* word) {
  // Direction indices are 0 north, 1 east, 2 south and 3 west; with a facing of 3 (west) and a
  // turn of 2, (3 + 2) & 3 = 1, so a retreat steps east.
  static const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
  int d = (game.facing + turn) & 3;
  return OverheadMove(game, dx[d], dy[d], word);
}

// Order of lookup: the scenario key map first, so it overrides every built-in key; then the
// controller's information keys; then the built-in keys; then the general key map; and last the
// illegal-key refusal.
int HandleKey(CGame& game, int key, bool fp) {
  const int mode = fp ? FirstPersonPlay : OverheadPlay;
  if (!game.map || !game.qmap || !game.pc) {
    PrintLine("ERROR (CGame): No game is loaded");
    // 0 marks an internal error, and no prompt is shown.
    return 0;
  }
  int code = 0;
  if (game.Controller().KeyMap(key, mode, &code)) return RunCode(game, code, fp);
  const bool ctrl = ControlDown();
  bool handled = false;
  const CommandResult result = game.Controller().InfoKey(key, ctrl, &handled);
  if (handled) return FinishCommand(game, result);
  switch (key) {
    case keys::Left: return RunCode(game, CodeWest, fp);
    case keys::Right: return RunCode(game, CodeEast, fp);
    case keys::Up: return RunCode(game, CodeNorth, fp);
    case keys::Down: return RunCode(game, CodeSouth, fp);
    case keys::Space: return RunCode(game, CodePass, fp);
    // The object-state command is not a key-map code, so it runs directly, with Control passed
    // through.
    case keys::Return: return FinishCommand(game, ShowObjectStateCommand(game, ctrl));
    // Where Control changes a letter, both commands are listed, Control's first: Control+D drops
    // and D descends.
    case 'D': return RunCode(game, ctrl ? CodeDrop : CodeDescend, fp);
    // Control+C, Control+A, Control+T, Control+B and Control+F are refused, not mapped to the
    // plain command.
    case 'C': return ctrl ? IllegalCommand(game) : RunCode(game, CodeCast, fp);
    case 'E': return RunCode(game, CodeEnter, fp);
    case 'G': return RunCode(game, CodeGet, fp);
    case 'I': return RunCode(game, ctrl ? CodeInventory : CodeIgnite, fp);
    case 'M': return RunCode(game, ctrl ? CodeMoveNPC : CodeMagic, fp);
    case 'N': return RunCode(game, CodeNegate, fp);
    case 'R': return RunCode(game, ctrl ? CodeRest : CodeReady, fp);
    case 'U': return RunCode(game, ctrl ? CodeUse : CodeUnlock, fp);
    case 'V': return RunCode(game, CodeView, fp);
    case 'W': return RunCode(game, CodeWear, fp);
    case 'J': return RunCode(game, CodeJump, fp);
    case 'K': return RunCode(game, CodeKlimb, fp);
    case 'L': return RunCode(game, ctrl ? CodeLook : CodeLaunch, fp);
    case 'A': return ctrl ? IllegalCommand(game) : RunCode(game, CodeAttack, fp);
    case 'T': return ctrl ? IllegalCommand(game) : RunCode(game, CodeTalk, fp);
    // The same party test as in RunCommand: without a party, P passes the turn.
    case 'P': return RunCode(game, game.scenario.config.party > 0 ? CodeParty : CodePass, fp);
    case 'Q': return RunCode(game, ctrl ? CodeQuitNoSave : CodeQuit, fp);
    case 'X': return RunCode(game, CodeXit, fp);
    case 'O': return RunCode(game, CodeOffer, fp);
    case 'B': return ctrl ? IllegalCommand(game) : RunCode(game, CodeBoard, fp);
    case 'Y': return RunCode(game, CodeYell, fp);
    case 'F': return ctrl ? IllegalCommand(game) : RunCode(game, CodeFire, fp);
    case 'S':
      if (fp) return IllegalCommand(game);
      return IllegalCommand(game);
    case keys::F1:
      return FinishCommand(game, game.Controller().QuickHelp(ctrl));
    case keys::F2:
      return FinishCommand(game, game.Controller().OptionsMenu());
    case keys::F3:
      return FinishCommand(game, SaveGameCommand(game, game.Controller()));
    case keys::F4:
      PrintLine("Load Game");
      // The heading is printed before the load command runs.
      return FinishCommand(game, LoadGameCommand(game));
    case keys::F11:
      PrintLine("F11: Test key");
      // The test key only prints and takes no turn, so the prompt follows.
      return FinishCommand(game, CommandResult::NoTurn);
    case keys::F12:
      // The debug menu gets the Shift state at this moment.
      return FinishCommand(game, game.Controller().DebugMenu(ShiftDown()));
    default:
      break;
  }
  // Consulted only after the built-in keys, so it can add keys but cannot replace them.
  if (game.Controller().GeneralKeyMap(key, mode, &code)) return RunCode(game, code, fp);
  // In ASCII, '0' to 'Z' covers the digits, the punctuation from ':' to '@' and the capital
  // letters; any other unmapped key is ignored and returns 1 without a prompt.
  if (key >= '0' && key <= 'Z') return IllegalCommand(game);
  return 1;
}

int AskDirection(CGame& /*game*/, bool allowHere, int& dx, int& dy) {
  int key = GetKey();
  // The offsets are zeroed before the key is checked, so a cancel leaves them at 0.
  dx = dy = 0;
  switch (key) {
    case keys::Space:
      // Space means the player's own cell, with offsets 0 and 0, only when the caller allows it.
      if (!allowHere) {
        PrintLine("NOT HERE!");
        return 0;
      }
      Print("HERE");
      return 1;
    // Directions use Print without a newline so the caller can go on with the same line; refusals
    // end the line.
    case keys::Left: dx = -1; Print("WEST"); return 1;
    case keys::Up: dy = -1; Print("NORTH"); return 1;
    case keys::Right: dx = 1; Print("EAST"); return 1;
    case keys::Down: dy = 1; Print("SOUTH"); return 1;
    default:
      PrintLine("NOTHING!");
      return 0;
  }
}

// Unlike AskDirection, Space is always accepted here.
int AskRelativeDirection(CGame& game, int& dx, int& dy) {
  static const int ox[4] = {0, 1, 0, -1}, oy[4] = {-1, 0, 1, 0};
  int key = GetKey();
  dx = dy = 0;
  int turn;
  switch (key) {
    case keys::Space: Print("HERE"); return 1;
    case keys::Up: turn = 0; Print("AHEAD"); break;
    case keys::Right: turn = 1; Print("RIGHT"); break;
    case keys::Down: turn = 2; Print("BEHIND"); break;
    case keys::Left: turn = 3; Print("LEFT"); break;
    default:
      PrintLine("NOTHING!");
      return 0;
  }
  // Right is one quarter turn and left is three; facing east (1), left gives (1 + 3) & 3 = 0,
  // north, so dx is 0 and dy is -1.
  int d = (game.facing + turn) & 3;
  dx = ox[d];
  dy = oy[d];
  return 1;
}

// From a key to a player command in overhead play (mode 2) and first-person
// play (mode 3).
#include "platform/Keys.h"
#include "play/ActionCommands.h"
#include "play/Game.h"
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
// A missing key input counts as no modifier held; both helpers read the modifier state at the time
// of the call, not state stored with the key.
bool ControlDown() { return GetKeyInput() && GetKeyInput()->IsControlDown(); }
bool ShiftDown() { return GetKeyInput() && GetKeyInput()->IsShiftDown(); }

// Key-map command codes of the moves and the commands built so far.
enum Code {
  CodeWest = 1, CodeEast = 2, CodeNorth = 3, CodeSouth = 4, CodeAttack = 5, CodeBoard = 6, CodeCast = 7,
  CodeDescend = 8, CodeDrop = 9, CodeEnter = 10, CodeFire = 11, CodeGet = 12, CodeIgnite = 14, CodeInventory = 15,
  CodeJump = 16, CodeKlimb = 17, CodeLaunch = 18,
  CodeLook = 19, CodeMagic = 20, CodeMoveNPC = 21, CodeNegate = 22, CodeOffer = 23, CodePass = 24, CodeParty = 25,
  CodeQuit = 26, CodeQuitNoSave = 27, CodeReady = 28, CodeRest = 29, CodeTalk = 31, CodeUnlock = 32, CodeUse = 33,
  CodeUseInventory = 34, CodeUseVehicle = 35, CodeView = 36, CodeWear = 37, CodeXit = 38, CodeYell = 39,
  CodeStats = 40, CodeStatsList = 41,
};
}  // namespace

// Both modes share one dispatcher; the flag only selects the first-person forms of the commands
// that have them.
int CGame::HandleOverheadKey(int key) { return HandleKey(key, false); }
int CGame::HandleFirstPersonKey(int key) { return HandleKey(key, true); }

// Returns whatever the chosen command returns. In first person, West and East turn in place, while
// North and South step ahead or back from the facing. Talk and Fire are refused in first person,
// and Offer is refused unless the scenario's offer multiplier is nonzero.
int CGame::RunCode(int code, bool fp) {
  switch (code) {
    case CodeWest: return fp ? FirstPersonTurn(*this, -1) : OverheadMove(*this, -1, 0, "WEST");
    case CodeEast: return fp ? FirstPersonTurn(*this, 1) : OverheadMove(*this, 1, 0, "EAST");
    case CodeNorth: return fp ? StepFacing(0, "ADVANCE") : OverheadMove(*this, 0, -1, "NORTH");
    case CodeSouth: return fp ? StepFacing(2, "RETREAT") : OverheadMove(*this, 0, 1, "SOUTH");
    case CodeAttack: return fp ? AttackAheadCommand(*this) : AttackCommand(*this);
    case CodeLook: return fp ? LookRelativeCommand(*this) : LookCommand(*this);
    case CodeTalk: return fp ? IllegalCommand() : TalkCommand(*this);
    case CodeOffer: return fp || !scenario.config.offerMult ? IllegalCommand() : OfferCommand(*this);
    case CodeDrop: return DropCommand(*this);
    case CodeCast: return CastCommand(*this);
    case CodeMagic: return MagicCommand(*this);
    case CodeGet: return GetCommand(*this);
    case CodeIgnite: return IgniteCommand(*this);
    case CodeInventory: return InventoryListCommand(*this);
    case CodeNegate: return NegateCommand(*this);
    case CodeReady: return ReadyCommand(*this);
    case CodeUnlock: return fp ? UnlockAheadCommand(*this) : UnlockCommand(*this);
    case CodeUse: return UseCommand(*this, 0);
    case CodeUseInventory: return UseCommand(*this, 1);
    case CodeUseVehicle: return UseCommand(*this, 2);
    case CodeView: return ViewCommand(*this);
    case CodeWear: return WearCommand(*this);
    case CodeDescend: return KlimbDescend(*this, true);
    case CodeEnter: return Enter(*this);
    case CodeJump: return Jump(*this);
    case CodeMoveNPC: return MoveNPCCommand(*this);
    case CodeRest: return RestCommand(*this);
    case CodeYell: return YellCommand(*this);
    case CodeKlimb: return KlimbDescend(*this, false);
    case CodeLaunch: return LaunchCommand(*this);
    case CodePass: return Pass(*this);
    case CodeParty:
      // The party menu; refused without a party (the P key passes then,
      // see HandleKey).
      if (scenario.config.party > 0) return PartyCommand(*this);
      return IllegalCommand();
    case CodeQuit:
    case CodeQuitNoSave:
      // Without the quit hook both quit codes are refused; the hook gets true only for the quit
      // that skips saving.
      if (hooks_.quitGame) return hooks_.quitGame(code == CodeQuitNoSave);
      return IllegalCommand();
    case CodeStats:
    case CodeStatsList:
      // The sheets are the controller's information keys Z and Control+Z.
      if (hooks_.infoKey) {
        bool handled = false;
        // The hook is asked as if Z had been pressed, with the Control flag set for the list; a
        // hook that leaves `handled` false makes the command illegal.
        const int result = hooks_.infoKey('Z', code == CodeStatsList, &handled);
        if (handled) return result;
      }
      return IllegalCommand();
    case CodeXit: return XitCommand(*this);
    case CodeBoard: return BoardCommand(*this);
    case CodeFire: return fp ? IllegalCommand() : FireCommand(*this);
    default:
      // Commands of the later parts of play (combat, inventory, talking,
      // magic, vehicles ...) are not available yet.
      return IllegalCommand();
  }
}

// Facing 0 to 3 indexes the tables as north, east, south, west, and the mask wraps the sum: facing
// 3 (west) with turn 2 gives 5 & 3 = 1, so a retreat steps east. The step itself is an ordinary
// overhead move.
int CGame::StepFacing(int turn, const char* word) {
  static const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
  int d = (facing + turn) & 3;
  return OverheadMove(*this, dx[d], dy[d], word);
}

// Returns 0 when no game is loaded. Otherwise the key goes, in order, to the scenario's key map,
// the information-key hook (with Control), the built-in keys, and the general key map. Because of
// this order, a mapped key overrides the built-in meaning of the same key.
int CGame::HandleKey(int key, bool fp) {
  const int mode = fp ? FirstPersonPlay : OverheadPlay;
  if (!map || !qmap || !pc) {
    PrintLine("ERROR (CGame): No game is loaded");
    return 0;
  }
  int code = 0;
  // The key map returns true and fills `code` when it knows the key in this mode.
  if (hooks_.keyMap && hooks_.keyMap(key, mode, &code)) return RunCode(code, fp);
  const bool ctrl = ControlDown();
  if (hooks_.infoKey) {
    bool handled = false;
    int result = hooks_.infoKey(key, ctrl, &handled);
    if (handled) return result;
  }
  switch (key) {
    case keys::Left: return RunCode(CodeWest, fp);
    case keys::Right: return RunCode(CodeEast, fp);
    case keys::Up: return RunCode(CodeNorth, fp);
    case keys::Down: return RunCode(CodeSouth, fp);
    case keys::Space: return RunCode(CodePass, fp);
    // Return shows object state directly rather than through a command code, with Control passed
    // on.
    case keys::Return: return ShowObjectStateCommand(*this, ctrl);
    case 'D': return RunCode(ctrl ? CodeDrop : CodeDescend, fp);
    case 'C': return ctrl ? IllegalCommand() : RunCode(CodeCast, fp);
    case 'E': return RunCode(CodeEnter, fp);
    case 'G': return RunCode(CodeGet, fp);
    case 'I': return RunCode(ctrl ? CodeInventory : CodeIgnite, fp);
    case 'M': return RunCode(ctrl ? CodeMoveNPC : CodeMagic, fp);
    case 'N': return RunCode(CodeNegate, fp);
    case 'R': return RunCode(ctrl ? CodeRest : CodeReady, fp);
    case 'U': return RunCode(ctrl ? CodeUse : CodeUnlock, fp);
    case 'V': return RunCode(CodeView, fp);
    case 'W': return RunCode(CodeWear, fp);
    case 'J': return RunCode(CodeJump, fp);
    case 'K': return RunCode(CodeKlimb, fp);
    case 'L': return RunCode(ctrl ? CodeLook : CodeLaunch, fp);
    case 'A': return ctrl ? IllegalCommand() : RunCode(CodeAttack, fp);
    case 'T': return ctrl ? IllegalCommand() : RunCode(CodeTalk, fp);
    // Without a party, P behaves like the Space key and passes.
    case 'P': return RunCode(scenario.config.party > 0 ? CodeParty : CodePass, fp);
    case 'Q': return RunCode(ctrl ? CodeQuitNoSave : CodeQuit, fp);
    case 'X': return RunCode(CodeXit, fp);
    case 'O': return RunCode(CodeOffer, fp);
    case 'B': return ctrl ? IllegalCommand() : RunCode(CodeBoard, fp);
    case 'Y': return RunCode(CodeYell, fp);
    case 'F': return ctrl ? IllegalCommand() : RunCode(CodeFire, fp);
    // S is refused in both modes.
    case 'S':
      if (fp) return IllegalCommand();
      return IllegalCommand();
    case keys::F1:
      if (hooks_.quickHelp) return hooks_.quickHelp(ctrl);
      return 1;
    case keys::F2:
      if (hooks_.optionsMenu) return hooks_.optionsMenu();
      return 1;
    // The save-state hook runs only when the save returns 1; any nonzero result becomes 1, and 0
    // stays 0.
    case keys::F3: {
      PrintLine("Save Game");
      int r = SaveNamedGame();
      if (r == 1 && hooks_.saveGameState) hooks_.saveGameState();
      return r == 0 ? 0 : 1;
    }
    case keys::F4:
      PrintLine("Load Game");
      return LoadGameCommand();
    case keys::F11:
      PrintLine("F11: Test key");
      CommandPrompt();
      return 1;
    case keys::F12:
      if (hooks_.debugMenu) return hooks_.debugMenu(ShiftDown());
      return 1;
    default:
      break;
  }
  if (hooks_.generalKeyMap && hooks_.generalKeyMap(key, mode, &code)) return RunCode(code, fp);
  // The range also covers the punctuation between '9' and 'A', so those keys are refused too; keys
  // outside the range return 1 with no message.
  if (key >= '0' && key <= 'Z') return IllegalCommand();
  return 1;
}

// Reads one key and zeroes dx and dy first, so every failure leaves (0, 0). Space means the
// player's own cell only when allowHere is set. On success the direction word is printed with no
// line end, so the caller can continue the line.
int CGame::AskDirection(bool allowHere, int& dx, int& dy) {
  int key = GetKey();
  dx = dy = 0;
  switch (key) {
    case keys::Space:
      if (!allowHere) {
        PrintLine("NOT HERE!");
        return 0;
      }
      Print("HERE");
      return 1;
    case keys::Left: dx = -1; Print("WEST"); return 1;
    case keys::Up: dy = -1; Print("NORTH"); return 1;
    case keys::Right: dx = 1; Print("EAST"); return 1;
    case keys::Down: dy = 1; Print("SOUTH"); return 1;
    default:
      PrintLine("NOTHING!");
      return 0;
  }
}

// Arrow keys are turns from the facing (Up 0, Right 1, Down 2, Left 3), run through the same
// tables as StepFacing. Facing 1 (east) with Left gives (1 + 3) & 3 = 0, so north: dx 0, dy -1.
// Space returns 1 with (0, 0).
int CGame::AskRelativeDirection(int& dx, int& dy) {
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
  int d = (facing + turn) & 3;
  dx = ox[d];
  dy = oy[d];
  return 1;
}

// The options menu of play and the pages reached from it.
#include "ui/OptionsMenu.h"

#include <string>
#include <utility>

#include "graphics/OverheadDisplay.h"
#include "platform/Frame.h"
#include "platform/BackendFactory.h"
#include "platform/Keys.h"
#include "platform/PlayerSettings.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/party/CharacterValues.h"
#include "play/QuickHelp.h"
#include "play/ScreenToggles.h"
#include "play/items/Inventory.h"
#include "play/items/InventoryList.h"
#include "text/Output.h"
#include "text/Speech.h"
#include "ui/DebugOptionsMenu.h"

namespace {

void Lines(std::initializer_list<const char*> lines) {
  // Prints each string as its own line through a %s format, so a % in the text is printed as it
  // stands.
  for (const char* line : lines) PrintLine("%s", line);
}

CommandResult SetVerbosity(CGame& game) {
  PrintLine("Set Verbosity (current %d)", game.verbosity);
  {
    // Text pause is off only inside this block, so the choice list is printed without stopping;
    // the level prompt comes after the block.
    TextPauseOff pause(game);
    Lines({"1: Minimum messages", "2: Standard messages", "3: Extra messages", "4: Advanced messages"});
  }
  Print("Level? ");
  // An answer that ParseVerbosity rejects gives 0 and leaves the verbosity unchanged, with no
  // message.
  int level = ParseVerbosity(InputLine(16));
  if (level) {
    game.verbosity = uint8_t(level);
    PrintLine("Done");
  }
  return CommandResult::NoTurn;
}

CommandResult ToggleAnimation(CGame& game, IScreens& ui) {
  PrintLine("Toggle Animation");
  uint8_t& animate = game.scenario.config.animate;
  // Any non-zero value becomes 0 and 0 becomes 1; the map display is told only when it is visible.
  animate = animate ? 0 : 1;
  if (ui.MapVisible()) ui.SetAnimate(animate != 0);
  PrintLine("Animation: %d", animate);
  return CommandResult::NoTurn;
}

// Speech on or off, kept in the player's settings for every later game.
CommandResult ToggleSpeech() {
  PrintLine("Toggle Speech");
  // The new state is the opposite of the current one. If no speech service can be created, speech
  // stays off and the setting is not written.
  const bool on = !SpeechOn();
  std::string error;
  if (on) {
    std::unique_ptr<ISpeech> service = CreateSpeech(GetLaunchOptions().headless, error);
    if (!service) {
      PrintLine("Speech is unavailable: %s", error.c_str());
      return CommandResult::NoTurn;
    }
    SetSpeech(std::move(service));
  } else {
    SetSpeech(nullptr);
  }
  PrintLine(on ? "Speech: ON" : "Speech: OFF");
  // The setting is written after the change. If writing fails, speech stays as switched and only
  // the error is printed.
  if (!WriteSpeechSetting(on, error)) PrintLine("ERROR (ToggleSpeech): %s", error.c_str());
  return CommandResult::NoTurn;
}

CommandResult Restart(CGame& game) {
  PrintLine("Restart");
  Print("Are you sure you want to restart? ");
  // Declining costs no turn; otherwise RestartGame's result is returned.
  if (!AskYesNo()) return CommandResult::NoTurn;
  PrintNewLine();
  return RestartGame(game);
}

// One page of explanation, closed by a key.
void Page(std::initializer_list<const char*> lines) {
  Lines(lines);
  WaitAnyKey();
}

void ExitLine(const ExitSlot& slot) { PrintLine("Map %d at position %d %d", slot.map, slot.x, slot.y); }

CommandResult RemoveExitPoint(CGame& game) {
  PrintLine("!!! BUG FIX OPTION: REMOVE INVALID EXIT POINT !!!");
  PrintNewLine();
  ExitStack& exits = game.world.exits;
  // Peek gives the deepest filled slot. With none, or with only slot 0 filled, there is nothing
  // this repair may remove.
  const ExitSlot* deepest = exits.Peek();
  if (!deepest) {
    PrintLine("You have no exit maps defined; this fix does not apply to this save");
    return CommandResult::NoTurn;
  }
  if (deepest == &exits.slots[0]) {
    PrintLine("You have only 1 exit map defined; this fix does not apply to this save");
    return CommandResult::NoTurn;
  }
  PrintLine("Please use this option very carefully and only when needed!");
  Page({"An earlier version could leave an extra exit point behind when a map was left, so that leaving "
        "a later map took the party to the wrong place.  This repair removes the most recent exit point.",
        "Use it only on a saved game that shows this fault, on the map that is to be left, before "
        "leaving it.  Back up the current save first."});
  PrintLine("The following exit value will be removed:");
  ExitLine(*deepest);
  Print("Are you sure you wish to proceed? ");
  if (!AskYesNo()) return CommandResult::NoTurn;
  // Recorded before the removal, because ClearDeepest changes which slot is deepest.
  const bool wasThird = deepest == &exits.slots[2];
  exits.ClearDeepest();
  PrintLine("DONE");
  // The first slot is never removed; at most the second follows the third.
  if (wasThird && exits.slots[1].map) {
    PrintLine("There is still an additional exit value:");
    ExitLine(exits.slots[1]);
    Print("Would you like to also remove it? ");
    // A yes clears slot 1 as well, which leaves only slot 0.
    if (AskYesNo()) {
      exits.ClearDeepest();
      PrintLine("DONE");
    }
  }
  return CommandResult::NoTurn;
}

CommandResult RecalculateAttributes(CGame& game) {
  PrintLine("!!! BUG FIX OPTION: RECALCULATE ATTRIBUTE-RELATED VALUES !!!");
  PrintNewLine();
  Page({"An earlier version could leave the values that follow from class, race and attributes (hit "
        "points, armour class, attack, saves, spell points) wrong after an attribute changed.  This "
        "repair computes them again for the active character.",
        "Use it only on a saved game that shows this fault, and back up the current save first."});
  Print("Do you wish to proceed? ");
  if (!AskYesNo()) return CommandResult::NoTurn;
  // ResetAttribVals' result decides between DONE and FAILED.
  PrintLine(ResetAttribVals(game) ? "DONE" : "FAILED");
  return CommandResult::NoTurn;
}

// A member without a name gives an empty string.
std::string NameOf(const PCRecord& m) { return m.def.name ? *m.def.name : ""; }

// A member counts as having flags only when it is marked so and its list is not empty.
bool HasGameFlags(const PCRecord& m) { return m.hasFlags && !m.flags.empty(); }

CommandResult RestoreLostFlags(CGame& game) {
  PrintLine("!!! BUG FIX OPTION: RESTORE LOST FLAGS FROM PARTY MEMBER !!!");
  PrintNewLine();
  // Needs both a party of at least one and an active character.
  if (game.party.size < 1 || !game.pc) {
    PrintLine("There is no party.  You may need to reload from a save prior to disbanding a party then try "
              "this option again (or reload from a save prior to losing the flags in the first place).");
    return CommandResult::NoTurn;
  }
  Page({"An earlier version could lose the game flags of the active character when the party changed, "
        "while another member kept a copy of them.  This repair swaps the game flags of the active "
        "character with those of the member you choose.",
        "Use it only on a saved game that shows this fault, and back up the current save first."});
  Page({"Note that once you select a character, the flags will be listed and prompts will allow you to "
        "select another character and verify that you wish to proceed."});
  for (;;) {
    PrintLine("Swap flags with:");
    for (int k = 1; k <= game.party.size; ++k)
      if (const PCRecord* m = game.PartyMember(k))
        PrintLine("%d: %s %s", k, NameOf(*m).c_str(), HasGameFlags(*m) ? "(has flags)" : "(no flags)");
    PrintLine("(<RETURN> to exit)");
    Print("Which? ");
    uint8_t choice = 0;
    // An empty or unreadable answer, or a quit request, leaves the loop with nothing changed.
    if (!InputByte(&choice) || QuitRequested()) break;
    PCRecord* m = game.PartyMember(choice);
    // A number with no member behind it, or the active character itself, is refused, and the list
    // is shown again.
    if (!m || m == game.pc.get()) {
      PrintLine("Invalid character");
      WaitAnyKey();
      continue;
    }
    if (!HasGameFlags(*m)) {
      PrintLine("This character has no flags");
      WaitAnyKey();
      continue;
    }
    Print("Flags (%s): ", NameOf(*m).c_str());
    for (const auto& [flag, value] : m->flags) Print("%d %d  ", flag, value);
    PrintLine("Total set: %d", int(m->flags.size()));
    WaitAnyKey();
    Print("Is this the character you wish to select? ");
    // A no here goes back to the list; a no at the final question leaves the loop without
    // swapping.
    if (!AskYesNo()) continue;
    PrintLine("This will swap the flags between %s and %s", NameOf(*game.pc).c_str(), NameOf(*m).c_str());
    Print("Are you sure you wish to proceed? ");
    if (AskYesNo()) {
      // The list, its count and its presence mark are swapped together, so each character's three
      // values stay consistent.
      std::swap(game.pc->flags, m->flags);
      std::swap(game.pc->flagCount, m->flagCount);
      std::swap(game.pc->hasFlags, m->hasFlags);
      PrintLine("DONE");
    }
    break;
  }
  return CommandResult::NoTurn;
}

CommandResult RecalculateEncumbrance(CGame& game) {
  PrintLine("!!! BUG FIX OPTION: RECALCULATE ENCUMBRANCE !!!");
  PrintNewLine();
  Page({"An earlier version could lose track of the weight a character carries.  This repair adds up "
        "the weight of everything in the inventory again.",
        "Use it only on a saved game that shows this fault, and back up the current save first."});
  Print("Do you wish to proceed? ");
  if (!AskYesNo()) return CommandResult::NoTurn;
  // Prints the weight before and after replacing it with TotalWeight.
  auto recalculate = [&game](PCRecord& m) {
    PrintLine("Current weight: %d", int(m.weight));
    m.weight = TotalWeight(game, m);
    PrintLine("New weight: %d", int(m.weight));
  };
  // Every party member is recomputed. With no party, only the active character is; with neither,
  // only DONE is printed.
  if (game.party.size > 0) {
    for (int k = 1; k <= game.party.size; ++k)
      if (PCRecord* m = game.PartyMember(k)) {
        PrintLine("%s:", NameOf(*m).c_str());
        recalculate(*m);
      }
  } else if (game.pc) {
    recalculate(*game.pc);
  }
  PrintLine("DONE");
  return CommandResult::NoTurn;
}
}  // namespace

// Accepts one digit from 1 to 4, with optional blanks and tabs around it: " 3 " gives 3, while
// "34", "5", "" and null give 0.
int ParseVerbosity(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  if (*text < '1' || *text > '4') return 0;
  int level = *text++ - '0';
  while (*text == ' ' || *text == '\t') ++text;
  return *text == 0 ? level : 0;
}

CommandResult ApplyBugFix(CGame& game, int number) {
  // Numbers outside 1 to 4 return Failed without printing anything.
  switch (number) {
    case 1: return RemoveExitPoint(game);
    case 2: return RecalculateAttributes(game);
    case 3: return RestoreLostFlags(game);
    case 4: return RecalculateEncumbrance(game);
    default: return CommandResult::Failed;
  }
}

CommandResult ShowBugFixOptions(CGame& game) {
  {
    TextPauseOff pause(game);
    Lines({"BUG FIX OPTIONS", "*** Bug Fix Options ***", "1: Remove invalid exit point",
           "2: Recalculate attribute-related values", "3: Restore lost flags from party member",
           "4: Recalculate encumbrance"});
  }
  Print("> ");
  int number = ParseVerbosity(InputLine(16));  // the same 1 to 4
  // 0 means no valid choice, which costs no turn.
  if (!number) return CommandResult::NoTurn;
  return ApplyBugFix(game, number);
}

CommandResult ShowAdvancedOptions(CGame& game, IScreens& ui) {
  {
    TextPauseOff pause(game);
    Lines({"ADVANCED OPTIONS", "*** Advanced Options ***", "B: Bug fix options", "D: Toggle Debug Messages",
           "R: Toggle Redraw Debug Mode", "W: Toggle Draw Mode"});
  }
  Print("> ");
  // Every choice returns NoTurn except the quit case and a W whose draw mode could not be set.
  switch (GetKey()) {
    case 0: return CommandResult::Done;  // the application is quitting
    case 'B': return ShowBugFixOptions(game);
    case 'D':
      PrintLine("Toggle DBG");
      PrintLine(ToggleDebugMode() ? "DBG ON" : "DBG OFF");
      return CommandResult::NoTurn;
    case 'R':
      PrintLine("Toggle Redraw DBG");
      ToggleRedrawDebug(game);
      return CommandResult::NoTurn;
    case 'W': {
      PrintLine("Toggle Draw Mode");
      CMDisplay* d = ui.Overhead();
      // The target is the opposite of the current mode; without an overhead display, fsb is false
      // and the failure message is printed.
      bool fsb = d && !d->FSBMode();
      if (!d || !d->SetFSBMode(fsb)) {
        PrintLine("Failed to initialize FSB mode");
        return CommandResult::Done;  // no prompt follows
      }
      PrintLine(fsb ? "FSB Mode" : "Standard Mode");
      return CommandResult::NoTurn;
    }
    default:
      PrintNewLine();
      return CommandResult::NoTurn;
  }
}

CommandResult SwitchCastingMode(CGame& game) {
  PrintLine("*** Switch Casting Mode ***");
  PrintLine("Current=%d", game.options.castingMode);
  PrintLine("0: Select by standard list position");
  PrintLine("1: Select by spell ID");
  PrintLine("(none to exit)");
  Print("Which? ");
  uint8_t mode = 0;
  // Only 0 and 1 are taken; an empty answer or any other number prints None and keeps the mode.
  if (InputByte(&mode) && mode <= 1) {
    game.options.castingMode = mode;
    PrintLine("Cast mode=%d", mode);
  } else {
    PrintLine("None");
  }
  return CommandResult::NoTurn;
}

CommandResult ReorderKnownSpellList(CGame& game) {
  if (!game.scenario.cspells) {
    PrintLine("Complex spells are not defined");
    return CommandResult::NoTurn;
  }
  bool hasList = false;
  // The list counts as present when any kept line of the active character starts with SPELLS:; a
  // line shorter than seven characters never matches.
  if (game.pc)
    for (const std::string& line : game.pc->keptLines)
      if (line.compare(0, 7, "SPELLS:") == 0) hasList = true;
  if (!hasList) {
    PrintLine("No list of known spells");
    return CommandResult::NoTurn;
  }
  // Known-spell lists are kept as read until the spell rules of play are
  // part of the engine.
  PrintLine("Reordering known spells is not available in this version of Korva");
  return CommandResult::NoTurn;
}

CommandResult ShowOptionsMenu(CGame& game, IScreens& ui) {
  {
    TextPauseOff pause(game);
    Lines({"OPTIONS", "*** Options ***", "Q: Quit Game", "M: Quit to Main Menu", "S: Save Game", "L: Load Game",
           "R: Restart Game (from current save)", "N: Toggle Sound", "A: Toggle Animation", "P: Toggle Text Pause",
           "T: Toggle Speech", "V: Set Verbosity", "I: Inventory options", "K: Reorder Known Spell List", "C: Casting options",
           "F1: Output help to text file", "F2: Advanced options"});
  }
  Print("> ");
  // Keys that only change a setting return NoTurn; Done is returned for quitting, for leaving to
  // the main menu and when the application is quitting.
  switch (GetKey()) {
    case 0: return CommandResult::Done;  // the application is quitting
    case 'A': return ToggleAnimation(game, ui);
    case 'C':
      PrintLine("Casting options");
      return SwitchCastingMode(game);
    case 'I':
      PrintLine("Inventory options");
      // FromLegacy converts the inventory menu's result into a CommandResult.
      return FromLegacy(InventoryOptions(game));
    case 'K':
      PrintLine("Reorder Known Spell List");
      return ReorderKnownSpellList(game);
    case 'L':
      PrintLine("Load Game");
      return LoadGameCommand(game);
    case 'M':
      PrintLine("Main Menu");
      // Without confirmation, the menu closes at no cost; with it, the UI is told to leave to the
      // main menu.
      if (!AskQuit()) return CommandResult::NoTurn;
      PrintNewLine();
      ui.LeaveToMainMenu();
      return CommandResult::Done;
    case 'N':
      PrintLine("Toggle Sound On/Off");
      ToggleSound(game);
      return CommandResult::NoTurn;
    case 'P':
      PrintLine("Toggle Text Pause On/Off");
      ToggleTextPause(game);
      return CommandResult::NoTurn;
    case 'Q':
      PrintLine("Quit");
      if (!AskQuit()) return CommandResult::NoTurn;
      RequestQuit();
      return CommandResult::Done;
    case 'R': return Restart(game);
    case 'S': return SaveGameCommand(game, ui);
    case 'T': return ToggleSpeech();
    case 'V': return SetVerbosity(game);
    case keys::F1:
      PrintLine("Output help to text file");
      return HelpToFile(game);
    case keys::F2: return ShowAdvancedOptions(game, ui);
    default:
      PrintNewLine();
      return CommandResult::NoTurn;
  }
}

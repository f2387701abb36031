#include "ui/SoundSetPlayer.h"

#include <cstdlib>

#include "platform/Keys.h"
#include "scenario/SoundSet.h"
#include "text/Output.h"

namespace {
void Report(bool ok, const char* failure) { PrintLine("%s", ok ? "Done" : failure); }
}  // namespace

int UISoundSetPlayer() {
  PrintLine("*** Sound Test ***");
  std::unique_ptr<CSoundSet> set = LoadScenarioSoundSet(1);
  if (!set) {
    PrintLine("Could not create sound set");
    return 1;
  }
  for (const char* line : {"RETURN: Play", "ESCAPE: Exit", "A: Play Asynchronous", "S: Play Synchronous",
                           "C: Play Continual", "X: Stop Continual", "I: Select ID", "L: Load data ID"})
    PrintLine("%s", line);
  int id = 1;
  for (;;) {
    const int key = GetKey();
    if (key == 0 || key == keys::Escape) return 1;  // quitting, or done: the set goes
    int mode = 0;
    switch (key) {
      case keys::Return: PrintLine("Playing..."); mode = SoundSync; break;
      case 'S': PrintLine("Playing synchronous..."); mode = SoundSync; break;
      case 'A': PrintLine("Playing asynchronous..."); mode = SoundAsync; break;
      case 'C': PrintLine("Playing continual..."); mode = SoundContinual; break;
      case 'X':
        PrintLine("Stopping continual...");
        Report(PlaySoundID(set.get(), id, SoundStop), "Could not stop sound object");
        continue;
      case 'I':
        Print("ID? ");
        id = std::atoi(InputLine(0));
        continue;
      case 'L': {
        Print("Data ID? ");
        const int scenario = std::atoi(InputLine(0));
        PrintLine("Loading ...");
        // The old set is freed before the new one loads. A scenario of 0 or less, such as a blank
        // answer, leaves no set and ends the test.
        set.reset();
        set = scenario > 0 ? LoadScenarioSoundSet(scenario) : nullptr;
        if (!set) {
          PrintLine("Could not create sound set");
          return 1;
        }
        PrintLine("Done");
        continue;
      }
      default:
        continue;
    }
    Report(PlaySoundID(set.get(), id, mode), "Could not play sound object");
  }
}

/*
 * Helpers shared by the power code: a power's printable name (empty when it has none), a three-way
 * saving throw, an effect call that is skipped for the pair 0 0, the blip sound, a message from a
 * data file expanded with one number without ever being used as a format, and the turn count taken
 * from the duration's low byte.
 */
#include "play/powers/PowerSupport.h"

#include "play/Combat.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "scenario/Definitions.h"
#include "scenario/SoundSet.h"
#include "text/Output.h"

const char* PowerName(const PowerDef& p) { return p.name ? p.name->c_str() : ""; }

int PowerSave(CGame& game, const PowerDef& p, int defaultType, const Fighter& t, const char* what, int difficulty) {
  const int save = GetPowerSave(game, &p, defaultType, t);
  DebugPrintLine("%s save=%d (%d)", what, save, difficulty);
  if (save < 1) return -1;
  // A save equal to the difficulty evades, so a save of 12 against a difficulty of 12 gives 1.
  return save >= difficulty ? 1 : 0;
}

void PowerFX(CGame& game, int kind, int sound, int x, int y) {
  if (kind == 0 && sound == 0) return;
  ShowFX(game, kind, sound, x, y);
}

void PlayBlip(CGame& game) { game.PlayGameSound(SoundBlip, 1); }

std::string PowerMessageText(const std::string& text, int number) {
  std::string out;
  bool used = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[i + 1];
    if (next == '%') {
      out += '%';
      ++i;
    } else if (!used && (next == 'd' || next == 'i' || next == 'u')) {
      out += std::to_string(number);
      used = true;
      ++i;
    } else {
      out += '%';
    }
  }
  return out;
}

int PowerTurns(const PowerDef& p) { return p.value3 & 0xFF; }

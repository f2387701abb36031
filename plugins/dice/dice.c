/* The dice roller: an example Korva plug-in.
 *
 * Commands (from PLUGINCMD lines, the PICMD script command or the debug
 * menu's plug-in console):
 *   ROLL NdS     roll N dice of S sides, e.g. "ROLL 2d6"
 *   ROLL NdS+B   ... and add B (or subtract with "-B")
 *   DICE         how to use it
 * Every die is thrown with the engine's own random numbers (APICommand
 * "RandomInt"), so a game started with a seed rolls the same every time.
 * Doubles on two dice are announced through APIMessage. Any other command is
 * not the dice roller's: it answers NULL and the next plug-in is asked. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "korva_plugin.h"

enum { MaxDice = 20, MaxSides = 100, MaxBonus = 99 };

static char reply[512];

int APIPlugInMain(void) { return 1; }

/* "NdS", "NdS+B", "NdS-B": 1 when it reads. */
static int ParseDice(const char* text, int* count, int* sides, int* bonus) {
  char* end = NULL;
  *count = (int)strtol(text, &end, 10);
  if (end == text || (*end != 'd' && *end != 'D')) return 0;
  text = end + 1;
  *sides = (int)strtol(text, &end, 10);
  if (end == text) return 0;
  *bonus = 0;
  if (*end == '+' || *end == '-') {
    text = end;
    *bonus = (int)strtol(text, &end, 10);
    if (end == text + 1) return 0;
  }
  if (*end != '\0') return 0;
  return *count >= 1 && *count <= MaxDice && *sides >= 2 && *sides <= MaxSides && *bonus >= -MaxBonus &&
         *bonus <= MaxBonus;
}

static int ThrowDie(int sides) {
  char high[16];
  snprintf(high, sizeof high, "%d", sides);
  const char* range[2] = {"1", high};
  const char* value = APICommand("RandomInt", 2, range);
  return value ? atoi(value) : 1;
}

static const char* Roll(const char* dice) {
  int count = 0, sides = 0, bonus = 0;
  if (!ParseDice(dice, &count, &sides, &bonus)) {
    snprintf(reply, sizeof reply, "The dice roller cannot throw \"%s\" (try ROLL 2d6)", dice);
    return reply;
  }
  int total = bonus, first = 0, same = 1;
  size_t used = (size_t)snprintf(reply, sizeof reply, "You roll %s:", dice);
  for (int i = 0; i < count; ++i) {
    const int value = ThrowDie(sides);
    if (i == 0) first = value;
    else if (value != first) same = 0;
    total += value;
    if (used < sizeof reply) used += (size_t)snprintf(reply + used, sizeof reply - used, "%s %d", i ? " +" : "", value);
  }
  if (bonus != 0 && used < sizeof reply)
    used += (size_t)snprintf(reply + used, sizeof reply - used, " %c %d", bonus > 0 ? '+' : '-', abs(bonus));
  if (used < sizeof reply) snprintf(reply + used, sizeof reply - used, " = %d", total);
  if (count == 2 && same) APIMessage("Doubles!", 1);
  return reply;
}

const char* APIPlugInCommand(const char* command) {
  if (!command) return NULL;
  if (strncmp(command, "ROLL ", 5) == 0) return Roll(command + 5);
  if (strcmp(command, "DICE") == 0) return "Dice roller: ROLL NdS or ROLL NdS+B, for example ROLL 2d6";
  return NULL;
}

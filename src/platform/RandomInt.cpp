/*
 * Draws an integer in [min, max] from NextRandom15, reporting reversed bounds as an error line
 * and, when debug lines are shown, each result as a debug line through the installed sink.
 */
#include "platform/RandomInt.h"

#include <cstdint>
#include <cstdio>

#include "platform/LineSink.h"
#include "platform/Random.h"

int RandomInt(int min, int max) {
  ILineSink* sink = GetLineSink();
  if (max < min) {
    if (sink) {
      char line[64];
      std::snprintf(line, sizeof line, "ERROR (RandomInt): Min %d > Max %d", min, max);
      sink->Line(line);
    }
    // Reversed bounds give 0 whether or not a sink is installed.
    return 0;
  }
  // The span is computed in 64 bits so that the full int range cannot overflow.
  const int64_t span = static_cast<int64_t>(max) - min + 1;
  // Example: min 1, max 6 gives span 6, so the result is 1 plus the draw modulo 6.
  const int result = static_cast<int>(min + NextRandom15() % span);
  if (sink && sink->DebugLinesShown()) {
    char line[64];
    std::snprintf(line, sizeof line, "Modified random number = %u", static_cast<unsigned>(result));
    sink->DebugLine(line);
  }
  return result;
}

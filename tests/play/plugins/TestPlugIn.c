/* Plug-ins for the plug-in tests, one source built in several variants:
 * FIRST and SECOND answer commands (both answer "WHO"; FIRST also runs
 * script commands and reads the script tag), FAILING's main
 * routine refuses, NOCOMMAND lacks APIPlugInCommand and NOMAIN lacks
 * APIPlugInMain. */
#include <stddef.h>
#include <string.h>

#include "korva_plugin.h"

#ifndef PLUGIN_NOMAIN
int APIPlugInMain(void) {
#ifdef PLUGIN_FAILING
  return 0;
#else
  return 1;
#endif
}
#endif

#ifndef PLUGIN_NOCOMMAND
const char* APIPlugInCommand(const char* command) {
  (void)command;
#if defined(PLUGIN_FIRST)
  if (strcmp(command, "WHO") == 0) return "first";
  if (strcmp(command, "PERCENT") == 0) return "100%s%d%n";
  if (strcmp(command, "MESSAGE") == 0) {
    APIMessage("50% of %s", 0);
    APIMessage(" done", 1);
    return NULL;
  }
  if (strcmp(command, "JUMP") == 0) {
    const char* tag[1] = {"9"};
    return APIScriptCommand("GOTO", 1, tag) ? "jumped" : "no jump";
  }
  if (strcmp(command, "SAY") == 0) {
    const char* text[1] = {"said by a script command"};
    return APIScriptCommand("Message", 1, text) ? "said" : "not said";
  }
  if (strcmp(command, "TAG") == 0) return APICommand("GetScriptTag", 0, NULL);
  if (strcmp(command, "FLAG") == 0) {
    const char* args[2] = {"3", "1"};
    return APIScriptCommand("SetFlag", 2, args) ? "flag set" : "flag refused";
  }
  if (strcmp(command, "AGAIN") == 0) {
    const char* args[1] = {"AGAIN"};
    APIScriptCommand("PICMD", 1, args);
    return "again";
  }
  if (strcmp(command, "") == 0) return "empty";
#elif defined(PLUGIN_SECOND)
  if (strcmp(command, "WHO") == 0) return "second";
  if (strcmp(command, "SECOND") == 0) return "only the second";
#elif defined(PLUGIN_FAILING)
  if (command) return "failing";
#endif
  return NULL;
}
#endif

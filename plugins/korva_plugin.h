/* Korva plug-in interface.
 *
 * A plug-in is a shared library that a scenario names in a PLUGIN line of
 * its scenario.dat, for example
 *
 *     PLUGIN: plugins\dice.dll
 *
 * The value is a path relative to the game directory, with backslashes or
 * slashes; when "X.dll" does not exist, "X.so" is loaded instead, so one
 * scenario serves both systems. Build a plug-in as position-independent
 * shared code and leave the engine's functions undefined: they are found in
 * the running engine when the plug-in is loaded.
 *
 *     cc -shared -fPIC -I<korva>/plugins -o plugins/dice.so dice.c
 *
 * Libraries the plug-in needs itself are best found through its own
 * directory: link with -Wl,-rpath,'$ORIGIN'.
 *
 * A plug-in is native code: it runs with the rights of the player who runs
 * the game. Players can refuse all plug-ins with `korva --no-plugins`.
 *
 * Every function below is called, and must be called, on the engine's one
 * thread: the engine calls the plug-in while it loads the scenario, while it
 * sends a command, and from nothing else.
 */
#ifndef KORVA_PLUGIN_H
#define KORVA_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Entries the plug-in defines. ---- */

/* Called once right after loading. Return non-zero when ready; a plug-in
 * that returns 0 is not used. */
int APIPlugInMain(void);

/* Called with every command text (PLUGINCMD lines, the PICMD script command,
 * the debug menu's plug-in console), in load order of the plug-ins, until
 * one of them replies. Return a reply text (printed literally by the
 * engine; keep it valid until the next call) or NULL when the command is
 * not yours. */
const char* APIPlugInCommand(const char* command);

/* ---- Functions the engine exports. ---- */

/* Prints "APIAppTest" as a line; returns 1 (0 without a running game). */
int APIAppTest(void);

/* Prints the text literally on the current text display; ends the line when
 * newline is non-zero. Returns 1, or 0 without a running game. */
int APIMessage(const char* text, int newline);

/* Asks the engine for a value. The reply lives in an engine buffer that is
 * valid until the next call; NULL when there is no answer. Numbers are
 * decimal text.
 *   Message TEXT       prints TEXT as a line; NULL
 *   Input              the line the player types
 *   InputKey           the next key's code
 *   RandomInt MIN MAX  a random number from MIN to MAX
 *   GetScriptTag       the jump tag the latest APIScriptCommand asked for
 *   GetScriptState     NORM, ERROR, ABORT or ENC: the state of the latest
 *                      APIScriptCommand (before any, of the game's latest
 *                      script run)
 *   GetWorkDir         the working save directory, "save\Default<n>"
 *   GetDataDir         the scenario directory, "DATA<n>"
 *   GetFlag N          flag N of the active character (NULL: no such flag)
 *   GetDarkness        the current map's darkness setting
 *   GetItemCount ID    how many items of definition ID the active character
 *                      carries (NULL: no such definition) */
const char* APICommand(const char* command, int argc, const char** argv);

/* Runs one script command, by its word, with the given arguments, e.g.
 * APIScriptCommand("SetFlag", 2, (const char*[]){"7", "1"}). The command runs
 * in an interpreter of its own: a jump it asks for is kept for GetScriptTag
 * and never moves a script that is running. Returns 1 when it ran, else 0. */
int APIScriptCommand(const char* name, int argc, const char** argv);

#ifdef __cplusplus
}
#endif

#endif

#pragma once
// Authoring screens of the special options menu that work on files: the
// Combined File Tool (packing directories into combined files, unpacking,
// verifying and comparing) and the Data File Strip Tool. Both print on the
// current text display, act on single keys until Escape and take paths as
// engine paths (backslashes allowed), relative to the game directory.

#include <string>

// Returns 1.
int UICombinedFileTool();
// Reads DFStrip.cfg of the game directory first. Returns 1.
int UIDataFileStripTool();

// The tools' text question: the prompt, then a line of up to 511 characters
// (empty when the player just presses Return or the game is quitting).
std::string AskToolText(const char* prompt);

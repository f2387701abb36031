#pragma once
// The player's own settings, kept apart from any scenario and any save: the
// file "settings" in $XDG_CONFIG_HOME/korva (else ~/.config/korva), one
// "name=value" a line. Only speech is kept there so far.
#include <string>

// The settings file's path; empty when neither variable names a directory.
std::string PlayerSettingsPath();
// Whether the player turned speech on; false without a file or a line.
bool ReadSpeechSetting();
// Keeps the choice, keeping the file's other lines. False with `error`.
bool WriteSpeechSetting(bool on, std::string& error);

#pragma once
// Whether two engine paths name the same place: "src", "./src" and
// "a/../src" are one directory, and so are two links to one file. The tools
// that copy from one path to another refuse to write over their source.
#include <string>

// The absolute host path an engine path stands for: the longest existing
// leading part resolved (links followed, case-insensitive fallback of the
// file layer), the rest appended with "." and ".." worked out.
std::string ResolvedHostPath(const std::string& enginePath);
// True when both paths exist and are the same file system object.
bool SameFileObject(const std::string& enginePathA, const std::string& enginePathB);
// True when the paths resolve to the same place (whether it exists or not).
bool SamePlace(const std::string& enginePathA, const std::string& enginePathB);

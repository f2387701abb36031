#pragma once
// Copies of text data files without their comments, for shipping a
// scenario: CR LF becomes LF, blank lines and comment lines are left out,
// every other line is copied whole. A comment line begins with "#"; a
// block runs from a line beginning with "/*" to one beginning with "*/"
// (or whose first word is "*/"). Indented markers are ordinary text. The
// source is never written: a destination that is the source itself is
// refused.
#include <string>

// Strips one file. Returns 1, or 0 after an "ERROR (StripTextFile): ..." line.
int StripTextFile(const std::string& source, const std::string& destination);
// The text of a stripped file.
std::string StripText(const std::string& text);
// Lists every plain file of the source directory and strips those whose
// extension is exactly "dat" into the destination directory (same names).
// *processed counts the stripped files. The first failure ends the run.
int StripTextFileDir(const std::string& source, const std::string& destination, int* processed);

// DFStrip.cfg of the working directory: "SDIR:" the source and "DDIR:" the
// destination directory, each the rest of its line without up to 8 leading
// spaces, at most 511 characters. A later line replaces an earlier one.
struct DFStripConfig {
  std::string sourceDir;
  std::string destDir;
};
// False (values unchanged) when the file cannot be read.
bool ReadDFStripConfig(DFStripConfig& config, const std::string& path = "DFStrip.cfg");
void ReadDFStripConfigText(DFStripConfig& config, const std::string& text);

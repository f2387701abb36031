#include "data/DataFileStrip.h"

#include <cstring>

#include "data/DataFileReader.h"
#include "data/DataStrings.h"
#include "data/DirWalker.h"
#include "data/FileIdentity.h"
#include "platform/Files.h"
#include "text/Output.h"

namespace {
constexpr size_t ConfigValueMax = 511;
constexpr int ConfigLeadingSpaces = 8;

bool StartsWith(std::string_view line, std::string_view marker) { return line.substr(0, marker.size()) == marker; }

// The line's first word (after blanks) is exactly `word`.
bool FirstWordIs(std::string_view line, std::string_view word) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  const size_t end = line.find_first_of(" \t", start);
  return line.substr(start, end == std::string_view::npos ? end : end - start) == word;
}

// Whether a line closes a comment block: it begins with "*/", or its first
// word is "*/" (where the data-file reader ends a block, so that no line
// the reader would see after it is lost).
bool ClosesBlock(std::string_view line) { return StartsWith(line, "*/") || FirstWordIs(line, "*/"); }

std::string ConfigValue(const char* rest) {
  std::string value = rest ? rest : "";
  size_t skip = 0;
  while (skip < value.size() && skip < size_t(ConfigLeadingSpaces) && value[skip] == ' ') ++skip;
  value.erase(0, skip);
  if (value.size() > ConfigValueMax) value.resize(ConfigValueMax);
  return value;
}
}  // namespace

std::string StripText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool inBlock = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    const bool hasLineFeed = end != std::string::npos;
    if (!hasLineFeed) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end;
    while (pos < text.size() && text[pos] == '\n') ++pos;  // blank LF lines go with it
    if (line.empty()) continue;
    const bool carriageReturn = line.back() == '\r';
    if (carriageReturn) line.remove_suffix(1);
    if (line.empty()) continue;  // a blank CR LF line
    // Comments are told by the first characters of the line: "#" drops
    // the line, "/*" opens a block, "*/" closes it. A "*/" line outside a
    // block stays: it may close a block the reader opens on an indented
    // "/*", which is kept.
    if (inBlock) {
      if (ClosesBlock(line)) inBlock = false;
      continue;
    }
    if (StartsWith(line, "#")) continue;
    if (StartsWith(line, "/*")) {
      inBlock = true;
      continue;
    }
    out.append(line);
    if (carriageReturn || hasLineFeed) out.push_back('\n');
  }
  return out;
}

int StripTextFile(const std::string& source, const std::string& destination) {
  std::string text;
  if (!AReadFile(source, text)) {
    PrintLine("ERROR (StripTextFile): Could not open file: %s", source.c_str());
    return 0;
  }
  if (SamePlace(source, destination)) {
    PrintLine("ERROR (StripTextFile): Source and destination are the same file: %s", source.c_str());
    return 0;
  }
  if (!AWriteFileAtomic(destination, StripText(text))) {
    PrintLine("ERROR (StripTextFile): Could not open file: %s", destination.c_str());
    return 0;
  }
  return 1;
}

int StripTextFileDir(const std::string& source, const std::string& destination, int* processed) {
  *processed = 0;
  DirWalker walker;
  if (!walker.Begin(source)) {
    PrintLine("ERROR (StripTextFileDir): Directory does not exist: %s", source.c_str());
    return 0;
  }
  while (const char* name = walker.NextFile()) {
    PrintLine("%s", name);
    const char* ext = GetExtension(name);
    if (!ext || std::strcmp(ext, "dat") != 0) continue;
    if (!StripTextFile(source + "\\" + name, destination + "\\" + name)) return 0;
    ++*processed;
  }
  return 1;
}

void ReadDFStripConfigText(DFStripConfig& config, const std::string& text) {
  DataFileReader reader;
  reader.OpenText(text);
  while (const char* keyword = reader.NextKeyword()) {
    if (std::strcmp(keyword, "SDIR:") == 0) config.sourceDir = ConfigValue(reader.ReadRestOfLine());
    else if (std::strcmp(keyword, "DDIR:") == 0) config.destDir = ConfigValue(reader.ReadRestOfLine());
    reader.SkipLine();
  }
}

bool ReadDFStripConfig(DFStripConfig& config, const std::string& path) {
  std::string text;
  if (!AReadFile(path, text)) return false;
  ReadDFStripConfigText(config, text);
  return true;
}

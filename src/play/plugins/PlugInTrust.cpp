// The player's trust in plug-in libraries, kept by digest.
#include "play/plugins/PlugInTrust.h"

#include <sstream>

#include "data/Sha256.h"
#include "platform/DataPaths.h"
#include "platform/Files.h"
#include "text/Output.h"

CPlugInTrust::CPlugInTrust(std::string storePath) : storePath_(std::move(storePath)) {}

// With no settings directory the path is "", so Load reads nothing and Remember fails with its
// error line.
std::string CPlugInTrust::DefaultStorePath() {
  const std::string config = XdgDir("XDG_CONFIG_HOME", ".config");
  return config.empty() ? "" : config + "/korva/trusted-plugins";
}

void CPlugInTrust::Load() {
  // loaded_ is set before reading, so a missing or unreadable store is tried once and then treated
  // as empty.
  if (loaded_) return;
  loaded_ = true;
  if (storePath_.empty() || !AReadFile(storePath_, text_)) {
    text_.clear();
    return;
  }
  std::istringstream lines(text_);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The digest is the text before the first space; only 64-character digests, the hex length of
    // SHA-256, are trusted, while other lines stay in text_ untouched.
    const std::string digest = line.substr(0, line.find(' '));
    if (digest.size() == 64) digests_.insert(digest);
  }
  // A final newline is added so the next remembered line starts on a line of its own.
  if (!text_.empty() && text_.back() != '\n') text_ += '\n';
}

bool CPlugInTrust::IsTrusted(const std::string& digest) {
  Load();
  return digests_.count(digest) > 0;
}

bool CPlugInTrust::Remember(const std::string& digest, const std::string& hostPath) {
  Load();
  // A new store opens with a header line that explains its format.
  if (text_.empty()) text_ = "# Plug-in libraries this player allowed to load: SHA-256, then the path it had\n";
  const std::string next = text_ + digest + " " + hostPath + "\n";
  std::string reason;
  const size_t slash = storePath_.find_last_of('/');
  // Missing directories are made first, then the whole text is written atomically; text_ and
  // digests_ change only after the write succeeds.
  if (storePath_.empty() || (slash != std::string::npos && !MakeHostDirs(storePath_.substr(0, slash), reason)) ||
      !AWriteFileAtomic(storePath_, next)) {
    PrintLine("ERROR (PlugInTrust): cannot remember the plug-in in %s%s%s", storePath_.c_str(),
              reason.empty() ? "" : ": ", reason.c_str());
    return false;
  }
  text_ = next;
  digests_.insert(digest);
  return true;
}

bool MayLoadPlugIn(const std::string& module, const std::string& hostPath, CPlugInTrust& trust,
                   const std::function<bool()>& ask) {
  const std::optional<std::string> digest = Sha256OfFile(hostPath);
  // An unreadable library is allowed through so that dlopen reports the real error.
  if (!digest) return true;  // the loader says why it cannot load it
  if (trust.IsTrusted(*digest)) return true;
  PrintLine("The scenario asks to load the plug-in %s", module.c_str());
  PrintLine("(%s, SHA-256 %s).", hostPath.c_str(), digest->c_str());
  PrintLine("A plug-in is native code: it runs with your rights and can do anything you can.");
  Print("Load it? ");
  if (!ask()) return false;
  // A failed Remember still lets the library load this time; it is asked about again next time.
  trust.Remember(*digest, hostPath);
  return true;
}

#pragma once
// Plug-ins are trusted, not assumed. A scenario's PLUGIN line loads native
// code that runs with the player's rights, so the real window asks the player
// once per library before loading it, naming its path and SHA-256. A yes is
// remembered by the library's digest in the player's settings
// ($XDG_CONFIG_HOME/korva/trusted-plugins): a changed library asks again.
#include <functional>
#include <set>
#include <string>

class CPlugInTrust {
 public:
  // `storePath`: the host file that lists the trusted digests.
  explicit CPlugInTrust(std::string storePath);
  // The store of this player ($XDG_CONFIG_HOME/korva/trusted-plugins), or ""
  // when no settings directory is known.
  static std::string DefaultStorePath();

  bool IsTrusted(const std::string& digest);
  // Adds a digest (with the path it was seen at, for the reader of the file)
  // and writes the store in one step; false with an error line when it cannot.
  bool Remember(const std::string& digest, const std::string& hostPath);

 private:
  void Load();
  std::string storePath_;
  bool loaded_ = false;
  std::set<std::string> digests_;
  std::string text_;
};

// Whether the scenario's plug-in `module` (found at `hostPath`) may load:
// a library the player trusted loads; any other is shown and `ask` decides
// (the player's yes or no). A library that cannot be read is left to the
// loader, which reports it.
bool MayLoadPlugIn(const std::string& module, const std::string& hostPath, CPlugInTrust& trust,
                   const std::function<bool()>& ask);

#include "play/plugins/PlugInManager.h"

#include <dlfcn.h>
#include <strings.h>

#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/LaunchOptions.h"
#include "play/plugins/PlugInApi.h"
#include "play/plugins/PlugInTrust.h"
#include "text/Output.h"

namespace {
// The host path of a PLUGIN value. A Windows library name (".dll") also
// finds its Linux build (".so") beside it; an installed scenario's library
// lives under the installed library root instead of beside the scenario.
std::string PlugInHostPath(const std::string& value) {
  std::vector<std::string> names{value};
  if (value.size() > 4 && ::strcasecmp(value.c_str() + value.size() - 4, ".dll") == 0)
    names.push_back(value.substr(0, value.size() - 4) + ".so");
  std::string host = HostPath(value);
  bool found = false;
  for (const std::string& name : names) {
    if (AFileExists(name)) {
      host = HostPath(name);
      found = true;
      break;
    }
  }
  for (size_t i = 0; !found && i < names.size(); ++i) {
    const std::string installed = InstalledLibraryPath(names[i]);
    if (!installed.empty()) {
      host = installed;
      found = true;
    }
  }
  // A name without a directory would be searched on the library path.
  if (host.find('/') == std::string::npos) host = "./" + host;
  return host;
}
}  // namespace

int CPlugInManager::Init(int slots) {
  commands_.clear();
  if (slots <= 0) {
    PrintLine("ERROR (CPlugInManager/Init): Failed to allocate command function array");
    return 0;
  }
  commands_.assign(size_t(slots), nullptr);
  return 1;
}

int CPlugInManager::FreeSlot() const {
  for (size_t i = 0; i < commands_.size(); ++i)
    if (!commands_[i]) return int(i);
  PrintLine("ERROR (CPlugInManager/Load): Command list overrun");
  return -1;
}

int CPlugInManager::AddCommandEntry(PlugInCommandEntry entry) {
  const int slot = FreeSlot();
  if (slot < 0) return 0;
  commands_[size_t(slot)] = entry;
  return 1;
}

int CPlugInManager::Load(const std::string& path) {
  if (FreeSlot() < 0) return 0;
  void* library = PlugInLoad(path);
  if (!library) return 0;
  auto entry = reinterpret_cast<PlugInCommandEntry>(::dlsym(library, "APIPlugInCommand"));
  if (!entry) {
    PrintLine("ERROR (CPlugInManager/Load): APIPlugInCommand undefined");
    return 0;
  }
  return AddCommandEntry(entry);
}

std::optional<std::string> CPlugInManager::Command(const std::string& text) {
  if (nesting_ >= MaxNesting) {
    PrintLine("ERROR (CPlugInManager/Command): Plug-in commands nested too deeply");
    return std::nullopt;
  }
  ++nesting_;
  std::optional<std::string> reply;
  // A plug-in may load while another answers (no slot is added meanwhile
  // by the engine), so the slots are walked by index.
  for (size_t i = 0; i < commands_.size() && !reply; ++i) {
    if (!commands_[i]) continue;
    if (const char* answer = commands_[i](text.c_str())) reply = std::string(answer);
  }
  --nesting_;
  return reply;
}

int CPlugInManager::LoadedCount() const {
  int count = 0;
  for (PlugInCommandEntry entry : commands_)
    if (entry) ++count;
  return count;
}

void* PlugInLoad(const std::string& path) {
  void* library = ::dlopen(PlugInHostPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    PrintLine("ERROR (PlugInLoad): Failed to load plugin %s", path.c_str());
    if (const char* why = ::dlerror()) DebugPrintLine("DBG: %s", why);
    return nullptr;
  }
  auto main = reinterpret_cast<PlugInMainEntry>(::dlsym(library, "APIPlugInMain"));
  if (!main) {
    PrintLine("ERROR (PlugInLoad): APIPlugInMain undefined");
    return nullptr;
  }
  if (main() == 0) {
    PrintLine("ERROR (PlugInLoad): plugin main routine failed");
    return nullptr;
  }
  return library;
}

bool PlugInsDisabled() { return GetLaunchOptions().noPlugIns; }

namespace {
// The real window asks before it loads a library the player has not
// trusted yet (the launcher sets askPlugInTrust); headless runs (tests,
// authors' scenario tests) and --trust-plugins load as they always have.
bool PlayerRefusesPlugIn(const std::string& module) {
  if (!GetLaunchOptions().askPlugInTrust) return false;
  CPlugInTrust trust(CPlugInTrust::DefaultStorePath());
  return !MayLoadPlugIn(module, PlugInHostPath(module), trust, AskYesNoStrict);
}
}  // namespace

PlugInHooks ScenarioPlugInHooks(std::unique_ptr<CPlugInManager>& manager, CGame* game) {
  PlugInHooks hooks;
  hooks.load = [&manager, game](const std::string& module) {
    if (PlugInsDisabled()) {
      PrintLine("WARNING (ReadConfigFile PLUGIN): plug-ins are disabled, %s not loaded", module.c_str());
      return true;
    }
    if (PlayerRefusesPlugIn(module)) {
      PrintLine("WARNING (ReadConfigFile PLUGIN): plug-in refused, %s not loaded", module.c_str());
      return true;
    }
    if (!manager) {
      auto created = std::make_unique<CPlugInManager>();
      if (!created->Init(CPlugInManager::DefaultSlots)) return false;
      manager = std::move(created);
      SetAPIGame(game);
    }
    manager->Load(module);
    return true;
  };
  hooks.command = [&manager](const std::string& text) {
    if (!manager) return std::string();
    return manager->Command(text).value_or(std::string());
  };
  return hooks;
}

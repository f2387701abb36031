// The engine's entry: reads the launch options, starts the backend (a real
// window or the headless one), runs the controller's message loop and, at the
// end, writes what the options ask for (text dump, screenshot, line log).
#include "ui/ExeMain.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "data/PngFile.h"
#include "platform/Backend.h"
#include "platform/DataPaths.h"
#include "platform/Files.h"
#include "platform/Frame.h"
#include "platform/BackendFactory.h"
#include "platform/LaunchOptions.h"
#include "platform/PlayerSettings.h"
#include "platform/Random.h"
#include "text/Speech.h"
#include "text/TextDisplay.h"
#include "ui/GameUI.h"

namespace {

// The directory the command was started in: output files named in the key
// script are written there, as those of the command line are.
std::string launchDir;

void WriteScreenshot(const std::string& name) {
  const std::string file = PathAgainst(launchDir, name);
  Canvas& canvas = Backend()->GetCanvas();
  if (canvas.width <= 0 || canvas.height <= 0 ||
      !WritePng(file, canvas.width, canvas.height, canvas.Pixels().data()))
    std::fprintf(stderr, "korva: could not write the screenshot %s\n", file.c_str());
}

void WriteDump(const std::string& name) {
  const std::string file = PathAgainst(launchDir, name);
  std::string text;
  DumpTextDisplays(text);
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size())
    std::fprintf(stderr, "korva: could not write the text dump %s\n", file.c_str());
  if (f) std::fclose(f);
}

// An installed engine started outside a game's directory works in the
// player's own directory and reads the installed scenarios; elsewhere (a
// build tree, --game-dir, a directory holding DATA1) it works where it is.
bool EnterPlayerDirectory(const LaunchOptions& options) {
  GameDirChoice choice;
  choice.gameDirGiven = !options.gameDir.empty();
  choice.cwdHasGame = !options.configPath.empty() || ADirExists("DATA1");
  choice.installed = FindInstalledDirs(RunningExecutable());
  choice.xdgDataHome = XdgDir("XDG_DATA_HOME", ".local/share");
  GameDirs dirs;
  std::string error;
  if (!ChooseGameDirs(choice, dirs, error)) {
    std::fprintf(stderr, "korva: %s\n", error.c_str());
    return false;
  }
  if (!dirs.writable.empty() && chdir(dirs.writable.c_str()) != 0) {
    std::fprintf(stderr, "korva: cannot enter the player's directory %s\n", dirs.writable.c_str());
    return false;
  }
  SetDataPaths(std::move(dirs.paths));
  return true;
}

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};

}  // namespace

extern "C" int ExeMain(void*, void*, const char* commandLine) {
  LaunchOptions options;
  std::string error;
  if (!ParseLaunchOptions(SplitCommandLine(commandLine ? commandLine : ""), options, error)) {
    std::fprintf(stderr, "korva: %s\n", error.c_str());
    return 0;
  }
  if (options.help) {
    std::fputs(LaunchUsage(), stdout);
    return 1;
  }
  if (options.version) {
    std::printf("korva %s\n", KorvaVersion());
    return 1;
  }
  char cwd[4096];
  launchDir = getcwd(cwd, sizeof cwd) ? cwd : "";
  ResolveOutputPaths(options, launchDir);
  if (!options.gameDir.empty() && chdir(options.gameDir.c_str()) != 0) {
    std::fprintf(stderr, "korva: cannot enter the game directory %s\n", options.gameDir.c_str());
    return 0;
  }
  if (!EnterPlayerDirectory(options)) return 0;
  // The window shows the main menu over the error line: the terminal is
  // told as well.
  if (options.configPath.empty() && !ADirExists("DATA1"))
    std::fprintf(stderr, "korva: %s\n", MissingGameHint("DATA1").c_str());

  HeadlessHooks hooks;
  hooks.screenshot = WriteScreenshot;
  hooks.dump = WriteDump;
  uint32_t seed = 0;
  std::unique_ptr<PlatformBackend> backend = CreateBackend(options, hooks, seed, error);
  if (!backend) {
    std::fprintf(stderr, "korva: %s\n", error.c_str());
    return 0;
  }
  // The key script now lives in the backend: its text is not kept twice.
  std::string().swap(options.keys);
  options.askPlugInTrust = !options.headless && !options.trustPlugIns;
  SetLaunchOptions(options);
  SeedRandom(seed);
  SetBackend(std::move(backend));
  std::unique_ptr<FILE, FileCloser> log;
  if (!options.logFile.empty()) {
    log.reset(std::fopen(options.logFile.c_str(), "wb"));
    if (log) SetTextLog(log.get());
    else std::fprintf(stderr, "korva: could not write the line log %s\n", options.logFile.c_str());
  }

  // Speech asked for on the command line or kept in the player's settings;
  // without a service the game goes on silent.
  if (options.speech || ReadSpeechSetting()) {
    std::unique_ptr<ISpeech> speech = CreateSpeech(options.headless, error);
    if (speech) SetSpeech(std::move(speech));
    else std::fprintf(stderr, "%s\n", SpeechUnavailableLine(error).c_str());
  }

  auto ui = std::make_unique<CGameUI>();
  ui->SetConfigPath(options.configPath);
  int result = ui->Initialize();
  if (result) {
    WindowMessage m;
    for (;;) {
      SpeakBeforeKeyWait();
      if (!Backend()->GetMessage(m, MessageWait::Input) || m.message == msg::Quit) break;
      DispatchWindowMessage(m);
    }
  }

  FlushTextLog();
  if (!options.dumpFile.empty()) WriteDump(options.dumpFile);
  if (!options.screenshotFile.empty()) WriteScreenshot(options.screenshotFile);
  ui.reset();
  SetSpeech(nullptr);
  SetTextLog(nullptr);
  SetBackend(nullptr);
  return result;
}

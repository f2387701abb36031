/*
 * Turns the host's command line into LaunchOptions and keeps the options of the current run.
 * SplitCommandLine breaks a raw command line into words, and ParseLaunchOptions reads those words
 * into a fresh LaunchOptions that it hands back only on success. ResolveOutputPaths makes the four
 * output paths absolute against a given directory. SetLaunchOptions copies a finished set into the
 * file's single stored instance, which GetLaunchOptions returns by reference. The usage text and
 * the missing-game hint are fixed messages for the caller to print.
 */
#include "platform/LaunchOptions.h"

#include <cstdio>

#include "platform/Files.h"
#include "platform/KeyScript.h"

namespace {
// Default-constructed until SetLaunchOptions copies a set in, so GetLaunchOptions called earlier
// sees every option at its default.
LaunchOptions currentOptions;
}  // namespace

// A quote opens a quoted run and sets inWord, so a bare pair of quotes yields an empty word.
// Example: `say "a ""b"" c"` gives the two words `say` and `a "b" c`.
std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < commandLine.size(); ++i) {
    char c = commandLine[i];
    if (quoted) {
      if (c == '"') {
        // Inside quotes, two quotes in a row stand for one literal quote and both are consumed; a
        // single quote closes the run, and the word goes on until the next white space, so `d""e`
        // becomes `de`.
        if (i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
          word += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        word += c;
      }
    } else if (c == '"') {
      quoted = true;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      // Runs of white space collapse: a word is pushed only when one was started.
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // A word still open at the end is kept, even when its closing quote never came.
  if (inWord) words.push_back(word);
  return words;
}

// Builds into a local LaunchOptions, so on any failure `out` keeps its previous contents and only
// `error` changes. Flags may repeat without complaint; each option that takes a value consumes the
// next word, whatever it looks like.
bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out,
                        std::string& error) {
  LaunchOptions options;
  error.clear();
  bool haveKeys = false;
  auto fail = [&](const std::string& what) {
    error = "ERROR (ParseLaunchOptions): " + what;
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--headless") {
      options.headless = true;
      continue;
    }
    if (arg == "--no-plugins" || arg == "--speech") {
      (arg == "--speech" ? options.speech : options.noPlugIns) = true;
      continue;
    }
    if (arg == "--trust-plugins") {
      options.trustPlugIns = true;
      continue;
    }
    if (arg == "--help" || arg == "--version") {
      (arg == "--help" ? options.help : options.version) = true;
      continue;
    }
    // Anything not starting with "--" is either a single-dash word, which is refused (so "-" alone
    // fails too), or the one positional configuration path.
    if (arg.size() < 2 || arg[0] != '-' || arg[1] != '-') {
      if (!arg.empty() && arg[0] == '-') return fail("Unknown option " + arg);
      // A second positional word is refused once a non-empty path is held.
      if (!options.configPath.empty()) return fail("More than one configuration path: " + arg);
      options.configPath = arg;
      continue;
    }
    // Options with a plain string value are routed through `target`; only --seed, --keys and
    // --keys-file leave it null and are handled below.
    std::string* target = nullptr;
    if (arg == "--game-dir") target = &options.gameDir;
    else if (arg == "--dump") target = &options.dumpFile;
    else if (arg == "--log") target = &options.logFile;
    else if (arg == "--screenshot") target = &options.screenshotFile;
    else if (arg == "--record") target = &options.recordFile;
    else if (arg != "--seed" && arg != "--keys" && arg != "--keys-file") return fail("Unknown option " + arg);
    // The value is the next word, taken even if it starts with "--"; `i` is advanced past it.
    if (i + 1 >= args.size()) return fail("Missing value for " + arg);
    const std::string& value = args[++i];
    if (target) {
      // Path options refuse an empty value, while --keys accepts an empty script.
      if (value.empty()) return fail("Empty value for " + arg);
      *target = value;
    } else if (arg == "--seed") {
      uint32_t seed = 0;
      // ParseDecimal32 accepts only digits, so signs, spaces and values above 4294967295 fail
      // here.
      if (!ParseDecimal32(value, seed)) return fail("Bad seed \"" + value + "\" (expected 0 to 4294967295)");
      options.seed = seed;
    } else {
      // --keys and --keys-file share options.keys, so giving both, or either one twice, is
      // refused.
      if (haveKeys) return fail("Give only one of --keys and --keys-file");
      haveKeys = true;
      if (arg == "--keys") {
        options.keys = value;
      } else if (!AReadFile(value, options.keys)) {
        return fail("Could not read key file " + value);
      }
    }
  }
  // An explicit --seed wins; only without one is a leading <seed:N> in the key script used,
  // whichever of --keys or --keys-file supplied it.
  if (!options.seed) {
    uint32_t seed = 0;
    if (KeyScriptSeed(options.keys, seed)) options.seed = seed;
  }
  // Only a fully parsed command line reaches `out`.
  out = std::move(options);
  return true;
}

// The version text comes from the KORVA_VERSION macro supplied at build time.
const char* KorvaVersion() { return KORVA_VERSION; }

const char* LaunchUsage() {
  return "usage: korva [--headless] [--game-dir DIR] [--seed N] [--keys SCRIPT | --keys-file FILE]\n"
         "             [--dump FILE] [--log FILE] [--screenshot FILE.png] [--record FILE]\n"
         "             [--no-plugins | --trust-plugins] [--speech] [CONFIG_PATH]\n"
         "       korva --help | --version\n"
         "\n"
         "Plays the game whose DATA<n> directories are in the current directory. Installed and\n"
         "started elsewhere, korva plays the installed scenarios (<prefix>/share/korva, and\n"
         "$XDG_DATA_HOME/korva first) and keeps the player's files (save/, game.dat,\n"
         "screenshots) in $XDG_DATA_HOME/korva (default: ~/.local/share/korva).\n"
         "\n"
         "  --game-dir DIR          the directory holding DATA<n> and save/ (default: the current one)\n"
         "  --headless              no window and no sound card; a virtual clock driven by the key script\n"
         "  --seed N                the seed of the random numbers (0 to 4294967295)\n"
         "  --keys SCRIPT           keys to press: a for a, A for Shift+a, \"text\", <Enter>, <Esc>,\n"
         "                          <Up>, <F1>, <C-x> (Control), <S-x> (Shift), <wait:MS>, <close>,\n"
         "                          <shot:FILE.png>, <dump:FILE>, <seed:N> at the start\n"
         "  --keys-file FILE        the key script from a file\n"
         "  --dump FILE             every text display's lines at exit\n"
         "  --log FILE              every line as it is left, every sound and effect started\n"
         "  --screenshot FILE.png   the window's picture at exit\n"
         "  --record FILE           the session as a key script that replays it\n"
         "  --no-plugins            loads none of the scenario's plug-ins\n"
         "  --trust-plugins         loads the scenario's plug-ins without asking (the window asks once\n"
         "                          for each library not trusted yet: native code runs with your rights)\n"
         "  --speech                speaks every line through speech-dispatcher (also an option in play)\n"
         "  CONFIG_PATH             the window configuration (default: DATA1\\main.cfg)\n"
         "  --help                  this text\n"
         "  --version               the version of Korva\n"
         "\n"
         "Relative output paths are taken from the directory korva is started in.\n";
}

std::string MissingGameHint(const std::string& scenarioDir) {
  return "No game here (no " + scenarioDir +
         " directory): start korva in a game's directory, or name it with --game-dir DIR (korva --help "
         "lists the options)";
}

// Example: dir "/home/p" and path "out.png" give "/home/p/out.png"; a dir already ending in '/'
// gets no second slash, and an absolute or empty path, or an empty dir, leaves the path unchanged.
std::string PathAgainst(const std::string& dir, const std::string& path) {
  if (path.empty() || path[0] == '/' || dir.empty()) return path;
  return dir.back() == '/' ? dir + path : dir + "/" + path;
}

// Empty paths stay empty through PathAgainst, so output options that were not given remain unset.
void ResolveOutputPaths(LaunchOptions& options, const std::string& dir) {
  for (std::string* file : {&options.dumpFile, &options.logFile, &options.screenshotFile, &options.recordFile})
    *file = PathAgainst(dir, *file);
}

const LaunchOptions& GetLaunchOptions() { return currentOptions; }
void SetLaunchOptions(const LaunchOptions& options) { currentOptions = options; }

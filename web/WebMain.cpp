// The page's program: the page (pre.js) has prepared the game's directory
// and passes the launch options; the engine runs as on the desktop. The
// functions below are what the page and its test driver call.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "WebBench.h"
#include "platform/Cp1252.h"
#include "text/TextDisplay.h"

// clang-format off
// Stores the saves a last time when the engine has ended (the player quit).
EM_ASYNC_JS(void, korva_web_store_saves_at_end, (), {
  if (Module.korvaSavesChanged) await Module.korvaStoreSaves();
});
// clang-format on

extern "C" int ExeMain(void* instance, void* ignored, const char* commandLine);

// Every text display's lines, as --dump writes them (UTF-8 for the page).
extern "C" EMSCRIPTEN_KEEPALIVE const char* korva_web_dump() {
  static std::string text;
  text.clear();
  DumpTextDisplays(text);
  text = Cp1252ToUtf8(text);
  return text.c_str();
}

// The page's ?bench=N: the timing of N overhead redraws instead of a game.
// clang-format off
EM_JS(int, korva_web_bench_redraws, (), {
  var n = parseInt(new URLSearchParams(location.search).get('bench') || '0', 10);
  return n > 0 ? n : 0;
});
// clang-format on

int main(int argc, char** argv) {
  if (const int redraws = korva_web_bench_redraws()) {
    const double ms = RunOverheadBench(redraws);
    EM_ASM({ window.korvaBench = $0; }, ms);
    return 0;
  }
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += '"';
    for (const char* c = argv[i]; *c; ++c) {
      if (*c == '"') commandLine += "\"\"";
      else commandLine += *c;
    }
    commandLine += '"';
  }
  const int result = ExeMain(nullptr, nullptr, commandLine.c_str());
  korva_web_store_saves_at_end();
  std::printf("The game has ended; reload the page to play again.\n");
  return result == 1 ? 0 : 1;
}

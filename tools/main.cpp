// korva-tool: command-line tools for scenario authors.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/LaunchOptions.h"
#include "tools/ToolCommands.h"

static void PrintUsage(FILE* to) {
  std::fputs("usage: korva-tool COMMAND [ARGS]\n       korva-tool --help | --version\ncommands:\n", to);
  // Prints one line per command, using that command's own usage text.
  for (const ToolCommand& c : ToolCommands()) std::fprintf(to, "  %s\n", c.usage);
}

int main(int argc, char** argv) {
  // With no command, usage goes to stderr with status 2, as for an unknown command.
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  if (std::strcmp(argv[1], "--help") == 0) {
    PrintUsage(stdout);
    return 0;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("korva-tool %s\n", KorvaVersion());
    return 0;
  }
  for (const ToolCommand& c : ToolCommands()) {
    // argv + 2 skips the program and command names, so the command sees only its own arguments.
    if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 2, argv + 2);
  }
  std::fprintf(stderr, "korva-tool: unknown command '%s'\n", argv[1]);
  PrintUsage(stderr);
  return 2;
}

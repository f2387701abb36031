#pragma once
// The engine's entry point, exported from the library: the host hands it its
// command line. Returns 1 when the engine started and ran.
extern "C" __attribute__((visibility("default"))) int ExeMain(void* instance, void* ignored,
                                                              const char* commandLine);

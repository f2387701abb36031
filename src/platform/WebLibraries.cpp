// Native libraries (plug-ins) cannot be loaded in the browser: these take the
// place of the C library's dlopen and dlsym, whose browser forms stop the
// whole program. A scenario's plug-in then fails to load with the engine's
// usual error line.
#include <dlfcn.h>

extern "C" {

void* dlopen(const char*, int) { return nullptr; }
void* dlsym(void*, const char*) { return nullptr; }

}  // extern "C"

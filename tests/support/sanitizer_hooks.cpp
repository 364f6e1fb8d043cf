// Leak checking in the sanitize preset, for every test program.
//
// Mesa's software driver keeps a few allocations until the process ends and is unloaded before the leak check
// runs, so its frames cannot be named. Keeping it loaded lets the check name them, and the suppressions below skip
// what the graphics stack itself keeps. Our own code is checked as usual.

#include <dlfcn.h>

#include <initializer_list>

namespace {
const bool kDriverKeptLoaded = [] {
  for (const char* driver :
       {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"}) {
    dlopen(driver, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
  }
  return true;
}();
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri\nleak:kms_swrast_dri\nleak:libLLVM\nleak:libgallium\nleak:libEGL_mesa\nleak:libglapi\n";
}

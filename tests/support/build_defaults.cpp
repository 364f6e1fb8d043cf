// Every test program runs by hand from its build folder, as it does under ctest: where the environment names no
// baked content, source tree or devices, the program takes its own build's content and source, draws off-screen
// and plays sound to the null device. A variable that is set wins, so ctest and the test command choose as before.

#include <stdlib.h>

#include <initializer_list>
#include <utility>

namespace {
const bool kDefaultsSet = [] {
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"TORVANE_CONTENT", TORVANE_BUILD_CONTENT},
           {"TORVANE_SOURCE", TORVANE_BUILD_SOURCE},
           {"SDL_VIDEODRIVER", "offscreen"},
           {"SDL_AUDIODRIVER", "dummy"},
           {"ALSOFT_DRIVERS", "null"},
           {"EGL_PLATFORM", "surfaceless"},
       }) {
    setenv(name, value, 0);
  }
  return true;
}();
}  // namespace

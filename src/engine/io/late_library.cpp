/*
 * Opens a shared library at run time and looks its functions up by name, keeping the first failure
 * as the error.
 */
#include "engine/io/late_library.h"

#include <dlfcn.h>
#include <fmt/format.h>

namespace engine {

LateLibrary::LateLibrary(std::string what, std::string runtimeName)
    : what_(std::move(what)), name_(std::move(runtimeName)) {
  // RTLD_NOW resolves undefined symbols here, so a missing one shows as a load failure and not at
  // a later call.
  handle_ = dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = fmt::format("{} {} cannot be loaded: {}", what_, name_, why ? why : "no reason given");
  }
}

void LateLibrary::Fail(std::string why) {
  if (error_.empty()) error_ = fmt::format("{} {}: {}", what_, name_, why);
}

void* LateLibrary::Find(const char* symbol) {
  if (!handle_) return nullptr;
  void* found = dlsym(handle_, symbol);
  if (!found) Fail(fmt::format("it has no {}", symbol));
  return found;
}

}  // namespace engine

#pragma once
// The shared libraries that the test's own process has mapped, as /proc/self/maps lists them.
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::testing {

/// The path of the first mapped file whose name starts with one of `prefixes` ("libcurl"); empty when none is.
inline std::string MappedLibrary(std::initializer_list<std::string_view> prefixes) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const size_t path = line.find('/');
    if (path == std::string::npos) continue;
    const std::string_view name = std::string_view(line).substr(line.rfind('/') + 1);
    for (const std::string_view prefix : prefixes) {
      if (name.starts_with(prefix)) return line.substr(path);
    }
  }
  return {};
}

/// The network library and the libraries that only it brings into the game.
inline std::string MappedNetworkLibrary() {
  return MappedLibrary({"libcurl", "librtmp", "libssh2", "libnghttp2", "libldap", "libgssapi_krb5"});
}

}  // namespace engine::testing

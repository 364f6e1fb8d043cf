# Every library comes from Debian's packages (packages.txt). Third-party headers stay out of game/ and out of the
# engine's public headers, glm and fmt excepted: targets link these privately.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# The HTTP client is built on the network library's header alone and opens the library itself, by this name, when
# the first request is sent: a game with no server address set never maps it, nor the TLS and other libraries it needs.
set(TORVANE_NETWORK_LIBRARY "libcurl.so.4" CACHE STRING "Runtime name of the network library the HTTP client opens")
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# The zip reader opens the zip library in the same way: only a downloaded configuration archive needs it, and it
# brings a cipher library whose loading alone costs more than a MiB.
set(TORVANE_ZIP_LIBRARY "libzip.so.4" CACHE STRING "Runtime name of the zip library the archive reader opens")
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(TINYGLTF REQUIRED IMPORTED_TARGET tinygltf)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)

# ./play installs only what the game needs; without the test libraries the game builds alone. The decision is a plain
# variable, not the cached option, so that the configure after ./test has installed them builds the tests too.
if(TORVANE_TESTS)
  find_package(GTest)
  find_package(benchmark)
  if(NOT GTest_FOUND OR NOT benchmark_FOUND)
    message(STATUS "GoogleTest or Google Benchmark is missing: building without tests, driver and benchmarks")
    set(TORVANE_TESTS OFF)
  endif()
endif()

# torvane_library(NAME DIR) makes a static library of every source under DIR, with src/ as the include root.
# Sources are found by glob so that a new file needs no edit here; CONFIGURE_DEPENDS re-globs on each build.
function(torvane_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} ${scope} fmt::fmt glm::glm)
  target_compile_definitions(${name} ${scope} GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS)
endfunction()

# Components register themselves from static objects in their own files, so the libraries that hold them are linked
# whole into every program: torvane_link_whole(TARGET LIB...).
function(torvane_link_whole target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  set(archives)
  foreach(library ${ARGN})
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND archives "$<TARGET_FILE:${library}>")
    endif()
  endforeach()
  if(archives)
    target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
    foreach(library ${ARGN})
      add_dependencies(${target} ${library})
    endforeach()
  endif()
endfunction()

function(torvane_link_game target)
  torvane_link_whole(${target} torvane_game torvane_platform torvane_engine)
endfunction()

function(torvane_link_engine target)
  torvane_link_whole(${target} torvane_engine)
endfunction()

# torvane_tests(NAME DIR LINKER) makes one GoogleTest binary of the sources under DIR and registers its tests.
# LINKER is torvane_link_engine or torvane_link_game.
function(torvane_tests name dir linker)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} "${CMAKE_SOURCE_DIR}/tests/support/sanitizer_hooks.cpp"
                         "${CMAKE_SOURCE_DIR}/tests/support/private_temp.cpp"
                         "${CMAKE_SOURCE_DIR}/tests/support/build_defaults.cpp" ${ARGN})
  set_source_files_properties("${CMAKE_SOURCE_DIR}/tests/support/build_defaults.cpp" TARGET_DIRECTORY ${name}
    PROPERTIES COMPILE_DEFINITIONS
               "TORVANE_BUILD_CONTENT=\"${CMAKE_BINARY_DIR}/content\";TORVANE_BUILD_SOURCE=\"${CMAKE_SOURCE_DIR}\"")
  cmake_language(CALL ${linker} ${name})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  add_dependencies(${name} torvane_content)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    # One variable per property: a list would be split into separate properties on its way to the tests.
    PROPERTIES ENVIRONMENT "TORVANE_CONTENT=${CMAKE_BINARY_DIR}/content"
               ENVIRONMENT_MODIFICATION "TORVANE_SOURCE=set:${CMAKE_SOURCE_DIR}")
endfunction()

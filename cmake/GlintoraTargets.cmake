# Helpers shared by every CMakeLists of the project.

# Our own code is warnings-clean.
function(glintora_warnings target)
  if(GLINTORA_BUILD_FUZZ)
    # The fuzz build compiles the libraries its targets link with clang;
    # the GCC builds keep the tree warnings-clean, so clang's own warnings
    # are reported here without failing a fuzz run.
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 at -O2/-O3 reports std::string and std::optional<std::string>
  # operations inside libstdc++ as overlapping, overflowing or uninitialised
  # (GCC bugs 105329, 105651, 107138; fixed in GCC 13). The debug and
  # sanitizer builds keep these warnings on.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow>)
  endif()
endfunction()

# Creates an include root for `target` in the build tree that holds a single
# symbolic link `<include_path>` -> `<source_dir>`. Code includes headers by
# their path from the repository root ("engine/core/Log.h",
# "game/core/PlayerData.h"), but a target can only resolve the paths of the
# targets it links, which is how the layering is enforced by the compiler.
function(glintora_include_root target include_path source_dir)
  set(root "${CMAKE_BINARY_DIR}/include-roots/${target}")
  get_filename_component(parent "${root}/${include_path}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT EXISTS "${root}/${include_path}")
    file(CREATE_LINK "${source_dir}" "${root}/${include_path}" SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC "${root}")
endfunction()

# glintora_library(<target> INCLUDE_PATH <path> [SOURCE_DIR <dir>] [LINK <targets>...])
# A static library made of every .cpp under SOURCE_DIR (the current source
# directory unless given).
function(glintora_library target)
  cmake_parse_arguments(ARG "" "INCLUDE_PATH;SOURCE_DIR" "LINK" ${ARGN})
  if(NOT ARG_SOURCE_DIR)
    set(ARG_SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_SOURCE_DIR}/*.cpp")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${ARG_SOURCE_DIR}/*.h")
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    glintora_warnings(${target})
    # The sanitizer build optimises the engine's libraries a little while the
    # game and the tests stay at -O0: the suites spend their time in engine
    # code (transforms, layout, the walk, resources), and -O1 there costs far
    # less to compile than on the game's sources or the template-heavy tests.
    if(GLINTORA_LIBRARY_OPT AND target MATCHES "^glintora_engine_")
      target_compile_options(${target} PRIVATE ${GLINTORA_LIBRARY_OPT})
    endif()
    glintora_include_root(${target} "${ARG_INCLUDE_PATH}" "${ARG_SOURCE_DIR}")
    if(ARG_LINK)
      target_link_libraries(${target} PUBLIC ${ARG_LINK})
    endif()
  else()
    # A subsystem that has no code yet still offers its include root.
    add_library(${target} INTERFACE)
    set(root "${CMAKE_BINARY_DIR}/include-roots/${target}")
    get_filename_component(parent "${root}/${ARG_INCLUDE_PATH}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT EXISTS "${root}/${ARG_INCLUDE_PATH}")
      file(CREATE_LINK "${ARG_SOURCE_DIR}" "${root}/${ARG_INCLUDE_PATH}" SYMBOLIC)
    endif()
    target_include_directories(${target} INTERFACE "${root}")
    if(ARG_LINK)
      target_link_libraries(${target} INTERFACE ${ARG_LINK})
    endif()
  endif()
endfunction()

# glintora_test(<target> [LINK <targets>...] [LABELS <labels>...]
#               [FILTER <gtest filter>] [SHIPPED_CONTENT]): one GoogleTest
# executable made of every .cpp under the current source directory,
# registered with CTest. The label "threads" marks suites that the tsan
# preset runs under ThreadSanitizer. FILTER registers only the matching tests
# with ctest; more of the same executable can be registered with
# glintora_test_more. SHIPPED_CONTENT marks suites whose tests link the
# shipped content into their own content folders: CTest checks the shipped
# files are unchanged after the last of them (glintora_shipped_content_check).
function(glintora_test target)
  cmake_parse_arguments(ARG "SHIPPED_CONTENT" "FILTER" "LINK;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()  # a suite folder whose tests have not landed yet
  endif()
  glintora_test_main()
  add_executable(${target} ${sources})
  glintora_warnings(${target})
  # Tests may use SDL itself (they push its events and read its surfaces),
  # which the engine keeps to itself.
  target_link_libraries(${target} PRIVATE glintora_test_main ${ARG_LINK} glintora_engine_testing
                                          glintora_testsupport SDL2::SDL2 SDL2_ttf::SDL2_ttf
                                          GTest::gtest GTest::gmock)
  if(GLINTORA_PRECOMPILE_TEST_HEADERS)
    target_precompile_headers(${target} REUSE_FROM glintora_test_main)
  endif()
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/support")
  target_compile_definitions(${target} PRIVATE GLINTORA_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Each property with a value: an empty one would shift the pairs when the
  # discovered tests' properties are written out.
  set(properties "")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")  # one label per suite
  endif()
  if(ARG_SHIPPED_CONTENT)
    glintora_shipped_content_check()
    list(APPEND properties FIXTURES_REQUIRED shipped_content)
  endif()
  if(properties)
    set(properties PROPERTIES ${properties})
  endif()
  set(filter)
  if(ARG_FILTER)
    set(filter TEST_FILTER "${ARG_FILTER}")
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    ${filter}
    ${properties}
    DISCOVERY_TIMEOUT 60)
endfunction()

# The entry point every test executable shares (tests/support/TestMain.cpp),
# compiled once, and the precompiled header of the test framework and the
# heavy standard and JSON headers that nearly every test source parses: about
# 3 s of each sanitizer compile. The suites reuse it, so its flags are theirs
# (the same warnings, GoogleTest's definitions); GCC's -Winvalid-pch, an
# error under -Werror, stops the build where a suite's flags would make it
# unusable. Only the sanitizer build, whose suites compile at -O0, turns it
# on: with the headers pre-included GCC 12 inlines differently at -O1 and
# above and raises false -Warray-bounds reports in libstdc++'s string code
# (the ThreadSanitizer build, tests/threads). Building without it also checks
# that every test source includes what it uses.
function(glintora_test_main)
  if(TARGET glintora_test_main)
    return()
  endif()
  add_library(glintora_test_main OBJECT "${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp")
  glintora_warnings(glintora_test_main)
  target_link_libraries(glintora_test_main PRIVATE glintora_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(glintora_test_main PRIVATE GLINTORA_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(GLINTORA_PRECOMPILE_TEST_HEADERS)
    target_precompile_headers(glintora_test_main PRIVATE
      <gtest/gtest.h> <nlohmann/json.hpp>
      <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdlib> <cstring>
      <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <random>
      <set> <sstream> <string> <string_view> <thread> <unordered_map> <utility> <vector>)
  endif()
endfunction()

# Registers the tests of a glintora_test executable that match FILTER with
# labels and test properties of their own (a long run kept out of a label
# that CI runs, with a longer time-out).
function(glintora_test_more target)
  cmake_parse_arguments(ARG "" "FILTER" "LABELS;PROPERTIES" ${ARGN})
  gtest_discover_tests(${target}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    TEST_FILTER "${ARG_FILTER}"
    PROPERTIES
      LABELS "${ARG_LABELS}"
      ${ARG_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
endfunction()

# Two CTest steps around every suite marked SHIPPED_CONTENT: a record of the
# shipped content (each file's hash) before the first of them, and a check
# after the last that nothing was changed, added or removed; a test that
# wrote through a link into content/ fails the run by name.
function(glintora_shipped_content_check)
  # Once for the whole build: CTest's fixtures are global, if(TEST) sees
  # only the current folder's tests.
  get_property(registered GLOBAL PROPERTY GLINTORA_SHIPPED_CONTENT_CHECK)
  if(registered)
    return()
  endif()
  set_property(GLOBAL PROPERTY GLINTORA_SHIPPED_CONTENT_CHECK TRUE)
  set(list "${CMAKE_BINARY_DIR}/shipped-content.sha256")
  set(script "${CMAKE_SOURCE_DIR}/cmake/ContentSnapshot.cmake")
  add_test(NAME shipped_content.record
    COMMAND ${CMAKE_COMMAND} -DCONTENT=${CMAKE_SOURCE_DIR}/content -DLIST=${list} -DMODE=record
            -P ${script})
  add_test(NAME shipped_content.unchanged
    COMMAND ${CMAKE_COMMAND} -DCONTENT=${CMAKE_SOURCE_DIR}/content -DLIST=${list} -DMODE=check
            -P ${script})
  set_tests_properties(shipped_content.record PROPERTIES FIXTURES_SETUP shipped_content)
  set_tests_properties(shipped_content.unchanged PROPERTIES FIXTURES_CLEANUP shipped_content)
endfunction()

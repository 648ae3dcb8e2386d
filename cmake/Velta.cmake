# Shared build settings and helpers for every Velta target.

find_program(VELTA_CCACHE ccache)
if(VELTA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VELTA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VELTA_CCACHE})
endif()

# Unity build: each target's sources are compiled in batches, one compiler
# run a batch, so the platform's, the standard library's and GoogleTest's
# headers are parsed once a batch instead of once a file. Names in a file's
# anonymous namespace must therefore be unique within its folder. Batches
# of 64 build the sanitised tests in 0.94 of the processor time batches of
# 32 take (one batch a folder: 0.92), with enough batches left to keep two
# cores busy.
set(VELTA_UNITY_BATCH 64 CACHE STRING "Sources per unity batch (0: a target's sources in one batch)")
if(VELTA_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${VELTA_UNITY_BATCH})
endif()

# Sources built for one instruction set (a target pragma around shared
# headers, named *Avx2.cpp) keep a compiler run of their own: in a batch the
# shared headers would already be in, compiled for the baseline.
function(velta_unity_exclusions)
  foreach(source IN LISTS ARGN)
    if(source MATCHES "Avx2\\.cpp$")
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# Linking: lld where it is installed. Every test program links the screen
# libraries whole, and GNU ld spends most of a link on their symbols.
find_program(VELTA_LLD ld.lld)
if(VELTA_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# A program records only the shared libraries it calls. The platform's
# packages name many more (OpenCV's pkg-config entry lists every module, and
# they bring Qt, VTK and GDAL); each one costs every process start a load
# and its symbol lookups, and the tests start a few thousand processes.
add_link_options(-Wl,--as-needed)

# Fuzzing: every library gets libFuzzer's coverage hooks and the
# sanitizers; the fuzz programs link libFuzzer itself (tests/fuzz).
if(VELTA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELTA_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VELTA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # clang 14's runtime leaves the use-after-return check off unless asked,
  # yet every function with a local array carries its fake-stack code: a
  # twentieth of an app batch's compile time for a check that never runs.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 15)
    add_compile_options(-fsanitize-address-use-after-return=never)
  endif()
  # The undefined-behaviour checks keep a source location per check in
  # writable data: millions of pointers that a position-independent program
  # relocates at every start. The sanitised programs only run tests, so they
  # are linked at a fixed address and start in a third of the time.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# Warnings apply to our own code only; third-party headers come in as SYSTEM.
function(velta_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 at -O2 reports -Wrestrict inside libstdc++'s string concatenation
  # (GCC bug 105651), a false positive in the library's own code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# Precompiled headers shared by the app's folders (app and the screen
# folders after it). Each of their batches spent half its compile time
# parsing the same standard library, JSON reader, view classes and app
# shell first; one header precompiled a build by a small target of the
# same flags, and read by every batch, saves a third of a batch. A folder
# whose code is compiled with other flags (the sanitised build's pixel
# code, optimised apart) parses its headers itself: a precompiled header is
# only read by a compiler run with the flags it was made with.
set(VELTA_APP_HEADERS <algorithm> <cmath> <filesystem> <functional> <map> <memory> <optional> <set> <string>
    <vector>
    "${CMAKE_SOURCE_DIR}/platform/foundation/Json.h" "${CMAKE_SOURCE_DIR}/platform/foundation/Device.h"
    "${CMAKE_SOURCE_DIR}/platform/foundation/Log.h" "${CMAKE_SOURCE_DIR}/platform/foundation/RunLoop.h"
    "${CMAKE_SOURCE_DIR}/platform/foundation/UserDefaults.h"
    "${CMAKE_SOURCE_DIR}/platform/foundation/KeyedArchiver.h"
    "${CMAKE_SOURCE_DIR}/platform/foundation/KeyedUnarchiver.h"
    "${CMAKE_SOURCE_DIR}/platform/ui/ViewController.h" "${CMAKE_SOURCE_DIR}/platform/ui/NavigationController.h"
    "${CMAKE_SOURCE_DIR}/platform/ui/CollectionView.h" "${CMAKE_SOURCE_DIR}/platform/ui/Window.h"
    "${CMAKE_SOURCE_DIR}/platform/ui/ScreenFactory.h" "${CMAKE_SOURCE_DIR}/platform/ui/Label.h"
    "${CMAKE_SOURCE_DIR}/platform/ui/ImageView.h" "${CMAKE_SOURCE_DIR}/app/AppDelegate.h"
    "${CMAKE_SOURCE_DIR}/app/AppPictures.h")

# velta_app_headers(DEPS <targets...>)
# Makes the shared header (target velta_app_headers) with the include
# folders of <targets...>, which must reach every header in the list.
function(velta_app_headers)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/generated/velta_app_headers.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled only to make the app folders' precompiled header.\n")
  add_library(velta_app_headers STATIC ${source})
  target_include_directories(velta_app_headers PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(velta_app_headers PRIVATE ${ARG_DEPS})
  velta_warnings(velta_app_headers)
  target_precompile_headers(velta_app_headers PRIVATE ${VELTA_APP_HEADERS})
endfunction()

# Called once every folder is added: the app folders read the shared header.
function(velta_use_app_headers)
  if(NOT TARGET velta_app_headers)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY VELTA_APP_HEADER_USERS)
  foreach(target IN LISTS targets)
    get_target_property(pixels ${target} VELTA_PIXEL_CODE)
    if(NOT (VELTA_SANITIZE AND pixels))
      target_precompile_headers(${target} REUSE_FROM velta_app_headers)
    endif()
  endforeach()
endfunction()

# The sanitised build compiles the app at -O0 (scripts/build.sh): with both
# sanitisers an -O1 batch takes over twice as long to compile, and most of
# the app (screens, layout, records, the run loop) runs for a moment in a
# test. The code that works on every pixel or sample keeps -O1, since the
# tests decode, draw and encode whole movies through it.
function(velta_pixel_code target)
  if(TARGET ${target})
    set_target_properties(${target} PROPERTIES VELTA_PIXEL_CODE ON)
  endif()
  if(VELTA_SANITIZE AND TARGET ${target})
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

# The tests' own sources get less optimisation than the code under test,
# which keeps its build's flags. In the sanitised build: no optimisation
# (GCC with AddressSanitizer at -O1 takes minutes on large table-driven test
# functions), no debug lines (a failing check names its file and line
# itself), and AddressSanitizer without the undefined-behaviour checks,
# which are there for the code under test and cost a fifth of a test
# file's compile time; AddressSanitizer checks their heap and global
# accesses but not their own stack frames (GoogleTest's expansions make
# thousands of temporaries, whose guards cost another fifth). In the
# optimised build no optimisation either: GoogleTest's expansions run once,
# and -O1 costs a fifth more compile time than -O0 on a test batch.
function(velta_test_compile_options target)
  if(VELTA_SANITIZE)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      set(no_stack_guards --param=asan-stack=0)
    else()
      set(no_stack_guards "SHELL:-mllvm -asan-stack=0")
    endif()
    target_compile_options(${target} PRIVATE -O0 -g0 -fno-sanitize=undefined
                           ${no_stack_guards} -fno-sanitize-address-use-after-scope)
  elseif(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# velta_library(<name> DIR <folder> [DEPS <targets...>])
# A static library of every .cpp under <folder> (recursively). Headers are
# included from the repository root: #include "platform/foundation/Log.h".
function(velta_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.c)
  if(NOT sources)
    return()  # the folder has no code yet
  endif()
  velta_unity_exclusions(${sources})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  velta_warnings(${name})
endfunction()

# velta_test(<name> DIR <folders...> [DEPS <targets...>] [APP_HEADERS])
# One GoogleTest program of every .cpp under the folders; each of its suites
# is registered with CTest as one test (cmake/VeltaSuites.cmake). A program
# of screen tests (APP_HEADERS) precompiles the app folders' shared headers
# with its own (its flags differ from the app's). Sources of
# several folders share unity batches only with their own folder's, so a
# file-local name needs to be unique within its folder alone.
function(velta_test name)
  cmake_parse_arguments(ARG "APP_HEADERS" "" "DIR;DEPS" ${ARGN})
  set(sources)
  list(LENGTH ARG_DIR folder_count)
  foreach(folder IN LISTS ARG_DIR)
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(folder_count GREATER 1)
      velta_unity_groups(${folder} ${folder_sources})
    endif()
    list(APPEND sources ${folder_sources})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  if(folder_count GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD_MODE GROUP)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velta_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  velta_warnings(${name})
  velta_test_compile_options(${name})
  # Every test batch parses GoogleTest, the standard containers and the
  # JSON reader first: parsed once a program, a test batch compiles in
  # about two thirds of the time.
  set(headers <gtest/gtest.h> <algorithm> <filesystem> <functional> <map> <memory> <optional> <string> <vector>
      "${CMAKE_SOURCE_DIR}/platform/foundation/Json.h")
  if(ARG_APP_HEADERS)
    list(APPEND headers ${VELTA_APP_HEADERS})
    list(REMOVE_DUPLICATES headers)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
  velta_register_suites(${name})
endfunction()

# velta_unity_groups(<folder> <sources...>)
# Names the unity batches of one folder's sources: the folder's path and a
# batch number, VELTA_UNITY_BATCH sources a batch (all in one at 0).
function(velta_unity_groups folder)
  cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE group)
  string(MAKE_C_IDENTIFIER "${group}" group)
  set(index 0)
  foreach(source IN LISTS ARGN)
    if(VELTA_UNITY_BATCH GREATER 0)
      math(EXPR batch "${index} / ${VELTA_UNITY_BATCH}")
    else()
      set(batch 0)
    endif()
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${group}_${batch}")
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

# velta_register_suites(<test program target>)
function(velta_register_suites name)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
  set(environment "VELTA_SOURCE_DIR=${CMAKE_SOURCE_DIR};VELTA_BINARY_DIR=${CMAKE_BINARY_DIR}")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"include(\"${CMAKE_SOURCE_DIR}/cmake/VeltaSuites.cmake\")
velta_add_suites(\"$<TARGET_FILE:${name}>\" \"${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.txt\" \"${environment}\" \"${CMAKE_SOURCE_DIR}/tests/suite-costs.txt\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# velta_shared_variant(<target>)
# Call it in the layer's own folder, after velta_library (imported
# dependencies are visible only there). A shared-library twin <target>_shared of a platform layer, built from the
# same objects, for deliverables that load plug-ins: the host and its
# plug-ins must share one copy of the run loop and its queues. Dependencies
# on other velta_* layers are replaced by their shared twins.
function(velta_shared_variant target)
  if(TARGET ${target}_shared OR NOT TARGET ${target})
    return()
  endif()
  get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
  # The static library's objects are position independent already: the
  # shared twin links them instead of compiling the sources again.
  add_library(${target}_shared SHARED $<TARGET_OBJECTS:${target}>)
  set_target_properties(${target}_shared PROPERTIES OUTPUT_NAME ${target})
  target_include_directories(${target}_shared PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  set(shared_deps)
  foreach(dep IN LISTS deps)
    if(dep MATCHES "^velta_")
      velta_shared_variant(${dep})
      list(APPEND shared_deps ${dep}_shared)
    else()
      list(APPEND shared_deps ${dep})
    endif()
  endforeach()
  target_link_libraries(${target}_shared PUBLIC ${shared_deps})
  velta_warnings(${target}_shared)
endfunction()

# velta_screen_library(<name> DIR <folder>)
# An app folder of screens (kit, store, input, editors, share, home ...):
# linked whole into velta, and linked with every other screen folder, because
# screens call each other in every direction (home opens the picker and the
# editors, the editors push the share screen, the picker shows the drafts
# list). Each test program of such a folder therefore gets all of them.
function(velta_screen_library name)
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  velta_app_library(${name} DIR ${ARG_DIR} DEPS velta_app velta_imaging velta_media)
  if(TARGET ${name})
    target_link_libraries(velta PRIVATE ${name})
    set_property(GLOBAL APPEND PROPERTY VELTA_SCREEN_LIBRARIES ${name})
  endif()
endfunction()

# Called once every folder is added: each screen library links the others.
function(velta_link_screen_libraries)
  get_property(libraries GLOBAL PROPERTY VELTA_SCREEN_LIBRARIES)
  foreach(library IN LISTS libraries)
    foreach(other IN LISTS libraries)
      if(NOT library STREQUAL other)
        target_link_libraries(${library} INTERFACE ${other})
      endif()
    endforeach()
  endforeach()
endfunction()

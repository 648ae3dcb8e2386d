# Shared build settings and helpers for every Velta target.

find_program(VELTA_CCACHE ccache)
if(VELTA_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VELTA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VELTA_CCACHE})
endif()

if(VELTA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings apply to our own code only; third-party headers come in as SYSTEM.
function(velta_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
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
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  velta_warnings(${name})
endfunction()

# velta_test(<name> DIR <folder> [DEPS <targets...>])
# One GoogleTest program of every .cpp under <folder>; each test case is
# registered with CTest.
function(velta_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velta_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  velta_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "VELTA_SOURCE_DIR=${CMAKE_SOURCE_DIR};VELTA_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

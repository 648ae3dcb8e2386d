# Included by CTest before it runs the tests (a directory's
# TEST_INCLUDE_FILES): registers the GoogleTest suites of a test program as
# CTest tests, each run as `<program> --gtest_filter=<Suite>.*:...`.
#
# A suite listed in the costs file (a long one) is a test of its own; the
# others run ten to a process, in the order the program lists them, as one
# test named after its suites joined by "+" (so `ctest -R Archive` still
# finds a suite). Starting and ending a sanitised test program costs more
# than most suites take: grouped, the short suites of the screens program
# take 86 processor-seconds against 218 one process each.
# VELTA_SUITE_GROUP=N in the environment sets how many short suites share a
# process (1: every suite alone, to tell a suite that leaves state behind).
#
# The suite list is read from the program (`--gtest_list_tests`) and cached
# beside it until the program is rebuilt.
#
# On a first run CTest knows no test's duration and starts them in the
# order they were declared, so a long suite declared late (the walks come
# last) runs alone at the end while the other cores idle. The costs file
# lists the long suites with their seconds from a sanitised run, and CTest
# starts the dearest first; once a build folder has run its tests, CTest's
# own record of durations takes over.

function(velta_add_suites program cache environment costs)
  if(NOT EXISTS "${program}")
    add_test("${program}_NOT_BUILT" "${program}_NOT_BUILT")
    return()
  endif()
  if(NOT EXISTS "${cache}" OR "${program}" IS_NEWER_THAN "${cache}")
    execute_process(COMMAND "${program}" --gtest_list_tests
      OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 120)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "Listing the tests of ${program} failed (${result}):\n${listing}")
    endif()
    string(REPLACE "\n" ";" lines "${listing}")
    set(suites)
    foreach(line IN LISTS lines)
      # A suite line starts in the first column and ends its name with a
      # dot; typed suites add "  # TypeParam = ...".
      if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
        list(APPEND suites "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES suites)
    file(WRITE "${cache}" "${suites}")
  endif()
  file(READ "${cache}" suites)
  set(cost_lines)
  if(EXISTS "${costs}")
    file(STRINGS "${costs}" cost_lines REGEX "^[A-Za-z0-9_/]+ [0-9.]+$")
  endif()
  foreach(line IN LISTS cost_lines)
    string(REPLACE " " ";" pair "${line}")
    list(GET pair 0 name)
    list(GET pair 1 "cost_${name}")
  endforeach()
  set(group_size 10)
  if(DEFINED ENV{VELTA_SUITE_GROUP} AND "$ENV{VELTA_SUITE_GROUP}" MATCHES "^[1-9][0-9]*$")
    set(group_size "$ENV{VELTA_SUITE_GROUP}")
  endif()
  set(group)
  foreach(suite IN LISTS suites)
    if(DEFINED "cost_${suite}")
      velta_add_suite_test("${program}" "${environment}" "${suite}")
      set_tests_properties("${suite}" PROPERTIES COST "${cost_${suite}}")
      continue()
    endif()
    list(APPEND group "${suite}")
    list(LENGTH group count)
    if(count EQUAL group_size)
      velta_add_suite_test("${program}" "${environment}" ${group})
      set(group)
    endif()
  endforeach()
  if(group)
    velta_add_suite_test("${program}" "${environment}" ${group})
  endif()
endfunction()

# velta_add_suite_test(<program> <environment> <suite>...)
# One CTest test running the given suites in one process.
function(velta_add_suite_test program environment)
  list(JOIN ARGN "+" name)
  list(TRANSFORM ARGN APPEND ".*" OUTPUT_VARIABLE patterns)
  list(JOIN patterns ":" filter)
  add_test("${name}" "${program}" "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# Included by CTest before it runs the tests (a directory's
# TEST_INCLUDE_FILES): registers one CTest test per GoogleTest suite of a
# test program, run as `<program> --gtest_filter=<Suite>.*`.
#
# One process per suite rather than per test case: starting a sanitised
# test program costs more than most of its tests take, so a run with one
# process per case spends most of its time starting programs. The suite
# list is read from the program (`--gtest_list_tests`) and cached beside it
# until the program is rebuilt.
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
  foreach(suite IN LISTS suites)
    add_test("${suite}" "${program}" "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${environment}")
    if(DEFINED "cost_${suite}")
      set_tests_properties("${suite}" PROPERTIES COST "${cost_${suite}}")
    endif()
  endforeach()
endfunction()

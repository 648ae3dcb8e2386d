# Included by CTest before it runs the tests (a directory's
# TEST_INCLUDE_FILES): registers one CTest test per GoogleTest suite of a
# test program, run as `<program> --gtest_filter=<Suite>.*`.
#
# One process per suite rather than per test case: starting a sanitised
# test program costs more than most of its tests take, so a run with one
# process per case spends most of its time starting programs. The suite
# list is read from the program (`--gtest_list_tests`) and cached beside it
# until the program is rebuilt.

function(velta_add_suites program cache environment)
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
  foreach(suite IN LISTS suites)
    add_test("${suite}" "${program}" "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${environment}")
  endforeach()
endfunction()

# Writes the ctest file for the test executable: one ctest test per
# GoogleTest suite, a suite of more than SHARD_SIZE cases split into shards
# of about that many (GoogleTest's own sharding, so each shard is one
# process). Starting the executable costs more than many a case, and one
# process per case would spend most of the run starting processes; a
# failure names its case in the test's output.
# Run after every link of the executable:
#   cmake -DTEST_EXECUTABLE=... -DCTEST_FILE=... -DSHARD_SIZE=... -P suite_tests.cmake
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed: ${status}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(suites)
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[^ #][^ ]*\\.")
    string(REGEX REPLACE "^([^ ]*)\\..*" "\\1" suite "${line}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND NOT suite STREQUAL "")
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()

set(out "")
foreach(suite IN LISTS suites)
  set(n ${count_${suite}})
  if(n EQUAL 0)
    continue()
  endif()
  # Round up: shards of at most SHARD_SIZE cases.
  math(EXPR shards "(${n} + ${SHARD_SIZE} - 1) / ${SHARD_SIZE}")
  if(shards EQUAL 1)
    string(APPEND out "add_test([=[${suite}]=] \"${TEST_EXECUTABLE}\" [=[--gtest_filter=${suite}.*]=])\n")
    # Cost: the cases it runs, so the larger tests start first.
    string(APPEND out "set_tests_properties([=[${suite}]=] PROPERTIES TIMEOUT 600 COST ${n})\n")
  else()
    math(EXPR last "${shards} - 1")
    math(EXPR per "(${n} + ${shards} - 1) / ${shards}")
    foreach(i RANGE ${last})
      set(name "${suite}.shard${i}")
      string(APPEND out "add_test([=[${name}]=] \"${TEST_EXECUTABLE}\" [=[--gtest_filter=${suite}.*]=])\n")
      string(APPEND out "set_tests_properties([=[${name}]=] PROPERTIES TIMEOUT 600 COST ${per} "
                        "ENVIRONMENT [=[GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}]=])\n")
    endforeach()
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${out}")

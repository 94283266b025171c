# cmake -D TESTS_FILE=... -P verdict.cmake, after gtest_discover_tests has
# written a test program's tests file: fails where it holds no enabled test
# (its tests would be left out unseen), and takes out the skip expression that it
# gives every test, so that ctest takes a test's verdict from its exit status
# alone (SKIP_RETURN_CODE). ctest marks a test skipped whenever its output
# matches that expression ("[  SKIPPED ]"), whatever its exit status, so a
# failing test that printed another test's skip (a run of other tests that it
# quotes) would count as skipped. ctest adds each skip expression given to
# those it has, so a later one cannot replace it.
if(NOT EXISTS "${TESTS_FILE}")
  message(FATAL_ERROR "${TESTS_FILE}: gtest_discover_tests wrote no tests file there")
endif()
file(READ "${TESTS_FILE}" tests)
string(REGEX MATCHALL "(^|\n)add_test\\(" added "${tests}")
string(REGEX MATCHALL " PROPERTIES DISABLED TRUE\\)" disabled "${tests}")
list(LENGTH added added)
list(LENGTH disabled disabled)
if(added LESS_EQUAL disabled)
  message(FATAL_ERROR "${TESTS_FILE}: the test program lists no enabled test")
endif()
string(REPLACE " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]" "" tests "${tests}")
# Any other form (another CMake) stops the build rather than being left in.
if(tests MATCHES "SKIP_REGULAR_EXPRESSION")
  message(FATAL_ERROR "${TESTS_FILE}: a skip expression that tests/support/verdict.cmake does not know is left in it")
endif()
file(WRITE "${TESTS_FILE}" "${tests}")

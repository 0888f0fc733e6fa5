# No test sees the user's home. CTest runs every test in a sentinel world of the run's own
# (home, desktop folders, settings, runtime, temporary and working folder under
# <build>/test-sentinel); each test process then makes a world of its own inside the sentinel's
# temporary folder and removes it when it ends (tests/support/test_world.h: the test mains, or
# qx_test_world for the other commands). test_sentinel_check runs after every other test and
# lists whatever appeared in the sentinel: files some test wrote outside its own folders.
set(QX_TEST_SENTINEL ${CMAKE_BINARY_DIR}/test-sentinel)
set(QX_TEST_ENVIRONMENT
    "HOME=set:${QX_TEST_SENTINEL}/home"
    "XDG_CONFIG_HOME=set:${QX_TEST_SENTINEL}/home/.config"
    "XDG_DATA_HOME=set:${QX_TEST_SENTINEL}/home/.local/share"
    "XDG_CACHE_HOME=set:${QX_TEST_SENTINEL}/home/.cache"
    "XDG_STATE_HOME=set:${QX_TEST_SENTINEL}/home/.local/state"
    "QUILLEX_CONFIG_DIR=set:${QX_TEST_SENTINEL}/home/.config/quillex"
    "XDG_RUNTIME_DIR=set:${QX_TEST_SENTINEL}/run"
    "TMPDIR=set:${QX_TEST_SENTINEL}/tmp")

add_test(NAME test_sentinel_setup
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/test_sentinel.sh setup ${QX_TEST_SENTINEL})
add_test(NAME test_sentinel_check
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/test_sentinel.sh check ${QX_TEST_SENTINEL})
set_tests_properties(test_sentinel_setup PROPERTIES FIXTURES_SETUP qx_sentinel LABELS "core;ui;fuzz")
set_tests_properties(test_sentinel_check PROPERTIES FIXTURES_CLEANUP qx_sentinel LABELS "core;ui;fuzz")

# qx_in_sentinel(<test>...): the tests run in the sentinel world.
function(qx_in_sentinel)
  if(ARGN)
    set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT_MODIFICATION "${QX_TEST_ENVIRONMENT}"
                         FIXTURES_REQUIRED qx_sentinel WORKING_DIRECTORY ${QX_TEST_SENTINEL}/work)
  endif()
endfunction()

# qx_sentinel_for_discovered(<target>): the same for the tests CTest finds in a test executable
# when it runs (gtest_discover_tests), applied by a file CTest reads after that target's list.
function(qx_sentinel_for_discovered target)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sentinel.cmake)
  file(WRITE ${file}
       "if(${target}_TESTS)\n"
       "  set_tests_properties(\${${target}_TESTS} PROPERTIES\n"
       "    ENVIRONMENT_MODIFICATION \"${QX_TEST_ENVIRONMENT}\"\n"
       "    FIXTURES_REQUIRED qx_sentinel WORKING_DIRECTORY \"${QX_TEST_SENTINEL}/work\")\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

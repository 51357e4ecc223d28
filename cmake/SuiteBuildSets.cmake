# The sets of targets that the test command (tools/test.sh) builds, so that a
# flavour builds only what its tests run and what it ships:
#   suite_deliverables: the programs and libraries the flavour ships, with the
#                       DLLs they load (suite_deliverable()).
#   suite_for_tests:    in a flavour whose tests run, every target but those
#                       only people use (suite_not_for_tests(): benchmarks,
#                       the sample folder); in one whose tests do not run
#                       (win32), the deliverables alone.
# A plain build (no target) still builds everything.

# suite_deliverable(<target>...): the targets ship in this flavour.
function(suite_deliverable)
    set_property(GLOBAL APPEND PROPERTY SUITE_DELIVERABLES ${ARGN})
endfunction()

# suite_not_for_tests(<target>...): no test runs or reads the targets; they
# are built for people (benchmarks run by tools/bench.sh, the sample folder
# of tools/run.sh). A target not marked is built for the tests, so a helper a
# test needs is never left out by forgetting it here.
function(suite_not_for_tests)
    set_property(GLOBAL APPEND PROPERTY SUITE_NOT_FOR_TESTS ${ARGN})
endfunction()

# Every target defined in <dir> and the folders below it, into <out>.
function(suite_targets_below dir out)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        suite_targets_below("${sub}" below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once every target is known, in the top folder's scope, where
# suite_setup_test_runner() has set SUITE_RUNS_TESTS.
function(suite_define_build_sets)
    get_property(deliverables GLOBAL PROPERTY SUITE_DELIVERABLES)
    get_property(not_for_tests GLOBAL PROPERTY SUITE_NOT_FOR_TESTS)
    add_custom_target(suite_deliverables)
    if(deliverables)
        add_dependencies(suite_deliverables ${deliverables})
    endif()
    add_custom_target(suite_for_tests)
    add_dependencies(suite_for_tests suite_deliverables)
    if(NOT SUITE_RUNS_TESTS)
        return()
    endif()
    suite_targets_below("${CMAKE_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR target IN_LIST not_for_tests
                OR target STREQUAL "suite_deliverables" OR target STREQUAL "suite_for_tests")
            continue()
        endif()
        add_dependencies(suite_for_tests ${target})
    endforeach()
endfunction()

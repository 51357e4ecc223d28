# Test helpers: GoogleTest programs registered with CTest. In the win64 flavour
# every test runs under Wine through tools/wine-run.sh, with one Wine prefix,
# HOME and Xvfb display kept in the build folder for the whole run.

set(SUITE_WINE_STATE "${CMAKE_BINARY_DIR}/wine")
set(SUITE_WINE_RUNNER "${CMAKE_SOURCE_DIR}/tools/wine-run.sh")
# The test programs whose windows Wine draws and hides itself (UNMANAGED_WINDOWS),
# a name a line; wine_start hands it to the prefix.
set(SUITE_WINE_UNMANAGED "${CMAKE_BINARY_DIR}/wine-unmanaged-programs.txt")

function(suite_setup_test_runner)
    if(WIN32 AND CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
        set(SUITE_RUNS_TESTS ON PARENT_SCOPE)
        set(CMAKE_CROSSCOMPILING_EMULATOR "${SUITE_WINE_RUNNER};${SUITE_WINE_STATE}" PARENT_SCOPE)
        add_test(NAME wine_start COMMAND "${SUITE_WINE_RUNNER}" "${SUITE_WINE_STATE}" --start "${SUITE_WINE_UNMANAGED}")
        cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL suite_write_unmanaged_programs)
        add_test(NAME wine_stop COMMAND "${SUITE_WINE_RUNNER}" "${SUITE_WINE_STATE}" --stop)
        set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
        set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
    elseif(NOT WIN32)
        set(SUITE_RUNS_TESTS ON PARENT_SCOPE)
    else()
        # 32-bit programs cannot run on these machines: compile only.
        set(SUITE_RUNS_TESTS OFF PARENT_SCOPE)
    endif()
endfunction()

# Writes the list of UNMANAGED_WINDOWS programs once every test is known.
function(suite_write_unmanaged_programs)
    get_property(programs GLOBAL PROPERTY SUITE_UNMANAGED_PROGRAMS)
    list(SORT programs)
    list(JOIN programs "\n" text)
    file(CONFIGURE OUTPUT "${SUITE_WINE_UNMANAGED}" CONTENT "${text}\n" @ONLY)
endfunction()

# suite_add_gtest(<name> SOURCES ... [LIBS ...] [RESOURCES ...] [DEFINITIONS ...] [INCLUDES ...]
#                 [FIXTURES ...] [RESOURCE_LOCK ...] [WINDOWS_ONLY] [HOST_ONLY]
#                 [UNMANAGED_WINDOWS] [OWN_DISPLAY] [SHARDS <n>])
#   The name ends in _test. Every test program links the shared test support
#   (testsupport/).
#   RESOURCES:     resource scripts linked as the program's one (SuiteResources.cmake).
#   DEFINITIONS:   compile definitions of the test program (NAME or NAME=value).
#   INCLUDES:      further include folders, such as the tested module's own
#                  folder for its private headers.
#   FIXTURES:      CTest fixtures the test needs besides Wine.
#   RESOURCE_LOCK: what the test must have to itself while it runs, so that
#                  CTest runs its users one at a time: "clipboard" (the
#                  clipboard one program holds open is refused to every other),
#                  "printers" (it adds a printer to the prefix, or needs it to
#                  have none), "tagloom_registration" (it registers Tagloom).
#   WINDOWS_ONLY:  built in the win64 and win32 flavours only.
#   HOST_ONLY:     built in the native flavour only (tests that call oracle tools).
#   UNMANAGED_WINDOWS: under Wine the program's top-level windows are not
#                  handed to a window manager. The test display has none, and
#                  Wine waits two seconds for one at every such window that
#                  hides or is destroyed; a program that opens many frames or
#                  dialogs spends minutes so.
#   OWN_DISPLAY:   under Wine each of its tests runs on a display, wineserver
#                  and prefix of its own (tools/wine-run.sh, STATE/own/NAME):
#                  for programs that drive or read the screen, the focus or
#                  the pointer, which would otherwise have to run alone.
#   SHARDS:        the program's cases are shared out among <n> CTest tests
#                  that run side by side, each a program of its own taking
#                  every n-th case (GoogleTest's sharding): <name>_1of<n> ...
#                  The cases of one share must not meet those of another in
#                  the files, settings or windows they use.
# The names of the CTest tests made are left in ${<name>_TESTS}, for
# properties set on them afterwards.
# The options that do not apply in a flavour (no program, or no test run) are
# ignored there, so a call needs no guard.
function(suite_add_gtest name)
    cmake_parse_arguments(T "WINDOWS_ONLY;HOST_ONLY;UNMANAGED_WINDOWS;OWN_DISPLAY" "SHARDS"
        "SOURCES;LIBS;RESOURCES;DEFINITIONS;INCLUDES;FIXTURES;RESOURCE_LOCK" ${ARGN})
    if(T_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "test program ${name}: unknown arguments ${T_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT name MATCHES "_test$")
        message(FATAL_ERROR "test program ${name}: its name ends in _test")
    endif()
    if(NOT SUITE_BUILD_TESTS)
        return()
    endif()
    if((T_WINDOWS_ONLY AND NOT WIN32) OR (T_HOST_ONLY AND WIN32))
        return()
    endif()
    add_executable(${name} ${T_SOURCES})
    # A test's own sources are built without optimisation: most of their time
    # goes to the optimiser working through GoogleTest's macros, and they run
    # once. The code under test keeps its release flags, so what is tested is
    # what ships. The native flavour is a debug build already.
    if(WIN32)
        foreach(source IN LISTS T_SOURCES)
            get_filename_component(path "${source}" ABSOLUTE)
            file(RELATIVE_PATH path "${CMAKE_SOURCE_DIR}" "${path}")
            if(path MATCHES "(^|/)(tests|testsupport)/.*\\.(c|cpp)$")
                set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_OPTIONS -O0)
            endif()
        endforeach()
    endif()
    if(T_RESOURCES)
        suite_link_resources(${name} ${T_RESOURCES})
    endif()
    target_link_libraries(${name} PRIVATE ${T_LIBS} suite_testsupport GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ${T_DEFINITIONS})
    if(T_INCLUDES)
        target_include_directories(${name} PRIVATE ${T_INCLUDES})
    endif()
    if(NOT SUITE_RUNS_TESTS)
        return()
    endif()
    if(T_SHARDS GREATER 1)
        set(tests)
        foreach(share RANGE 1 ${T_SHARDS})
            list(APPEND tests ${name}_${share}of${T_SHARDS})
        endforeach()
    else()
        set(tests ${name})
    endif()
    set(index 0)
    foreach(test IN LISTS tests)
        if(T_OWN_DISPLAY AND WIN32)
            add_test(NAME ${test} COMMAND "${SUITE_WINE_RUNNER}" "${SUITE_WINE_STATE}/own/${test}" $<TARGET_FILE:${name}>)
        else()
            add_test(NAME ${test} COMMAND ${name})
        endif()
        if(T_SHARDS GREATER 1)
            set_tests_properties(${test} PROPERTIES
                ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    set(${name}_TESTS ${tests} PARENT_SCOPE)
    set(fixtures ${T_FIXTURES})
    if(WIN32)
        list(APPEND fixtures wine)
    endif()
    set_tests_properties(${tests} PROPERTIES TIMEOUT 900)
    if(fixtures)
        set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED "${fixtures}")
    endif()
    if(T_RESOURCE_LOCK)
        set_property(TEST ${tests} APPEND PROPERTY RESOURCE_LOCK ${T_RESOURCE_LOCK})
    endif()
    if(T_UNMANAGED_WINDOWS AND WIN32)
        set_property(GLOBAL APPEND PROPERTY SUITE_UNMANAGED_PROGRAMS ${name}.exe)
    endif()
endfunction()

# suite_add_script_test(<name> COMMAND ... [MAKES <dir>] [FIXTURES_SETUP f] [FIXTURES_REQUIRED ...])
# A shell step that runs on the build machine itself: makes oracle data for a
# Windows test, or reads back with an oracle tool what a Windows test wrote.
#   MAKES: COMMAND makes the files of <dir> (one of its arguments) from
#          nothing but its arguments, the scripts beside it and the installed
#          tools. They are made once per version of those and shared by both
#          flavours, every checkout and later runs (tools/oracle-cache.sh).
function(suite_add_script_test name)
    cmake_parse_arguments(T "" "FIXTURES_SETUP;MAKES" "COMMAND;FIXTURES_REQUIRED" ${ARGN})
    if(NOT SUITE_BUILD_TESTS OR NOT SUITE_RUNS_TESTS)
        return()
    endif()
    if(T_MAKES)
        list(PREPEND T_COMMAND ${CMAKE_SOURCE_DIR}/tools/oracle-cache.sh ${T_MAKES})
    endif()
    add_test(NAME ${name} COMMAND ${T_COMMAND})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    if(T_FIXTURES_SETUP)
        set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${T_FIXTURES_SETUP})
    endif()
    if(T_FIXTURES_REQUIRED)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${T_FIXTURES_REQUIRED}")
    endif()
endfunction()

# suite_add_fuzzer(<name> SOURCES ... [LIBS ...] CORPUS <dir>)
# A libFuzzer target of the native flavour; CTest replays its corpus (the files
# in <dir>, kept in the repository) once per run. Longer runs are done by hand:
#   build/host/<path>/<name> <dir> -max_total_time=600 -malloc_limit_mb=256
function(suite_add_fuzzer name)
    cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    if(NOT SUITE_HOST)
        return()
    endif()
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    if(NOT SUITE_BUILD_TESTS)
        return()
    endif()
    # Hostile headers in every corpus: no input may make the code allocate more
    # than its bytes could fill, so no allocation of 256 MB is allowed.
    add_test(NAME ${name}_corpus COMMAND ${name} -runs=0 -malloc_limit_mb=256 ${F_CORPUS})
    set_tests_properties(${name}_corpus PROPERTIES TIMEOUT 600)
endfunction()

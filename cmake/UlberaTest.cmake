# SPDX-License-Identifier: GPL-3.0-or-later
# ulbera_add_test registers every test of the project with CTest, in one of two forms:
#
#   ulbera_add_test(NAME SOURCES src... LIBRARIES lib... [GUI] [ENVIRONMENT VAR=value...]
#                   [TIMEOUT seconds])
#       A GoogleTest executable built from the sources. Without GUI it links GoogleTest's own
#       main; with GUI it links ulbera_gui_test_main (one QApplication, in Spanish as the program
#       runs) and runs under Qt's offscreen platform, so it needs no display.
#
#   ulbera_add_test(NAME SCRIPT file [ARGS arg...] [ENVIRONMENT VAR=value...] [TIMEOUT seconds])
#       A shell script, run as it is (it must be executable) with the arguments given; generator
#       expressions such as $<TARGET_FILE:ulbera> may appear in ARGS. For example:
#           ulbera_add_test(window_smoke_test SCRIPT tests/window_smoke_test.sh
#                           ARGS $<TARGET_FILE:ulbera> TIMEOUT 120)
#
# A relative SCRIPT path is taken from the calling directory. TIMEOUT defaults to 600 seconds.
# Nothing is registered when ULBERA_BUILD_TESTS is off.
#
# Every test runs with folders of its own in the build, which no other test or run on the machine
# shares: test-tmp/<name>/tmp as its temporary folder (TMPDIR), test-tmp/<name>/home as its home
# (HOME, with the XDG base folders left to their defaults under it) and test-tmp/<name>/runtime as
# its runtime folder (XDG_RUNTIME_DIR), and without the user's session bus. The fixture test
# test_folder_check, which runs after them all, also when only some tests are chosen, fails when a
# test left anything in its runtime folder, a runtime folder of Qt's (runtime-<user>) in its
# temporary folder, or anything in the user's real home.
include_guard(GLOBAL)

if(ULBERA_BUILD_TESTS)
    find_package(GTest REQUIRED)
    set(ULBERA_TEST_FOLDER "${CMAKE_BINARY_DIR}/test-tmp")
    set(ULBERA_TEST_NAMES "${CMAKE_BINARY_DIR}/test-names.txt")
    foreach(mode setup check)
        add_test(NAME test_folder_${mode}
                 COMMAND "${CMAKE_COMMAND}" -DFOLDER=${ULBERA_TEST_FOLDER}
                         -DNAMES=${ULBERA_TEST_NAMES} -DMODE=${mode}
                         -DSKIP=${CMAKE_SOURCE_DIR}|${CMAKE_BINARY_DIR}
                         -P "${CMAKE_CURRENT_LIST_DIR}/UlberaTestFolder.cmake")
    endforeach()
    set_tests_properties(test_folder_setup PROPERTIES FIXTURES_SETUP test_folder)
    set_tests_properties(test_folder_check PROPERTIES FIXTURES_CLEANUP test_folder)

    # The names of every test, written once the whole project has registered its tests.
    function(ulbera_write_test_names)
        get_property(names GLOBAL PROPERTY ulbera_test_names)
        list(JOIN names "\n" lines)
        file(CONFIGURE OUTPUT "${ULBERA_TEST_NAMES}" CONTENT "${lines}\n" @ONLY)
    endfunction()
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL ulbera_write_test_names)
endif()

function(ulbera_add_test name)
    if(NOT ULBERA_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "GUI" "SCRIPT;TIMEOUT" "SOURCES;LIBRARIES;ARGS;ENVIRONMENT" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "ulbera_add_test(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    set(environment ${ARG_ENVIRONMENT})

    if(ARG_SCRIPT)
        if(ARG_SOURCES OR ARG_LIBRARIES OR ARG_GUI)
            message(FATAL_ERROR "ulbera_add_test(${name}): SCRIPT takes no SOURCES, LIBRARIES or GUI")
        endif()
        cmake_path(ABSOLUTE_PATH ARG_SCRIPT BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
        if(NOT EXISTS "${ARG_SCRIPT}")
            message(FATAL_ERROR "ulbera_add_test(${name}): no script ${ARG_SCRIPT}")
        endif()
        add_test(NAME ${name} COMMAND "${ARG_SCRIPT}" ${ARG_ARGS})
    else()
        if(NOT ARG_SOURCES OR ARG_ARGS)
            message(FATAL_ERROR "ulbera_add_test(${name}): needs SOURCES, or SCRIPT for ARGS")
        endif()
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
        if(ARG_GUI)
            target_link_libraries(${name} PRIVATE ulbera_gui_test_main)
            list(APPEND environment QT_QPA_PLATFORM=offscreen)
        else()
            target_link_libraries(${name} PRIVATE GTest::gtest_main)
        endif()
        add_test(NAME ${name} COMMAND ${name})
    endif()

    set_property(GLOBAL APPEND PROPERTY ulbera_test_names ${name})
    set(own "${ULBERA_TEST_FOLDER}/${name}")
    list(APPEND environment "TMPDIR=${own}/tmp" "HOME=${own}/home" "XDG_RUNTIME_DIR=${own}/runtime")
    set(unset_variables XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
                        DBUS_SESSION_BUS_ADDRESS)
    list(TRANSFORM unset_variables APPEND "=unset:")
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${environment}"
        ENVIRONMENT_MODIFICATION "${unset_variables}"
        FIXTURES_REQUIRED test_folder
        TIMEOUT ${ARG_TIMEOUT})
endfunction()

# ulbera_add_test(NAME SOURCES src... LIBRARIES lib... [GUI] [ENVIRONMENT VAR=value...])
#
# One executable per test file group, linked with GoogleTest's main and registered with CTest.
# GUI tests run under Qt's offscreen platform, so they need no display.
include_guard(GLOBAL)

function(ulbera_add_test name)
    if(NOT ULBERA_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
    find_package(GTest REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_GUI)
        target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
    else()
        target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock
                                              GTest::gtest_main)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set(environment ${ARG_ENVIRONMENT})
    if(ARG_GUI)
        list(APPEND environment QT_QPA_PLATFORM=offscreen)
    endif()
    if(environment)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

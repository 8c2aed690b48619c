# SPDX-License-Identifier: GPL-3.0-or-later
# The folders the tests run with (each test's own under FOLDER/<test name>: tmp, its TMPDIR; home,
# its HOME; runtime, its XDG_RUNTIME_DIR), set up before the tests and checked after them by
# ulbera_add_test's two fixture tests:
#   cmake -DFOLDER=dir -DNAMES=file -DMODE=setup [-DSKIP=dir|dir...] -P UlberaTestFolder.cmake
#       makes the empty folders of each test named in the file, one name a line, and notes the
#       time in FOLDER/real-home-stamp
#   cmake -DFOLDER=dir -DNAMES=file -DMODE=check [-DSKIP=dir|dir...] -P UlberaTestFolder.cmake
#       fails, naming the tests, if anything was left in a runtime folder or a runtime folder of
#       Qt's (runtime-<user>, which Qt makes in the temporary folder when XDG_RUNTIME_DIR is not
#       usable) in a temporary folder, and empties them; and fails, naming the paths, if anything
#       in the real home ($HOME of the run) was made or changed since the setup, but in the SKIP
#       folders (the source tree and the build, which the tests do write)
if(NOT FOLDER OR NOT NAMES OR NOT MODE)
    message(FATAL_ERROR "UlberaTestFolder.cmake: needs -DFOLDER=, -DNAMES= and -DMODE=setup|check")
endif()
file(STRINGS "${NAMES}" names)
set(stamp "${FOLDER}/real-home-stamp")

function(make_test_folders name)
    file(MAKE_DIRECTORY "${FOLDER}/${name}/tmp" "${FOLDER}/${name}/home"
                        "${FOLDER}/${name}/runtime")
    # As a login session's: the user's alone, which Qt and the D-Bus tools require.
    file(CHMOD "${FOLDER}/${name}/home" "${FOLDER}/${name}/runtime"
         DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# What was made or changed in the real home since the stamp, but in the SKIP folders.
function(changed_in_real_home result)
    set(${result} "" PARENT_SCOPE)
    if(NOT DEFINED ENV{HOME} OR NOT IS_DIRECTORY "$ENV{HOME}" OR NOT EXISTS "${stamp}")
        return()
    endif()
    set(prune "")
    string(REPLACE "|" ";" skip "${SKIP}")
    foreach(dir IN LISTS skip)
        list(APPEND prune -path "${dir}" -prune -o)
    endforeach()
    execute_process(
        COMMAND find "$ENV{HOME}" -xdev ${prune} "(" -newer "${stamp}" -o -cnewer "${stamp}" ")" -print
        OUTPUT_VARIABLE found ERROR_QUIET)
    string(STRIP "${found}" found)
    set(${result} "${found}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "setup")
    file(REMOVE_RECURSE "${FOLDER}")
    foreach(name IN LISTS names)
        make_test_folders("${name}")
    endforeach()
    file(TOUCH "${stamp}")
elseif(MODE STREQUAL "check")
    set(leaving "")
    foreach(name IN LISTS names)
        file(GLOB left LIST_DIRECTORIES true "${FOLDER}/${name}/tmp/runtime-*"
             "${FOLDER}/${name}/runtime/*")
        if(left)
            list(APPEND leaving "${name}")
        endif()
        file(REMOVE_RECURSE "${FOLDER}/${name}")
        make_test_folders("${name}")
    endforeach()
    changed_in_real_home(changed)
    set(failures "")
    if(leaving)
        list(JOIN leaving ", " leaving)
        string(APPEND failures "These tests left something in their runtime folder, or a runtime "
                               "folder of Qt's (runtime-<user>) in their temporary folder: "
                               "${leaving}. A test's helpers are to be stopped and their files "
                               "removed; every QApplication of the project is to be made by "
                               "createApplication, which removes a runtime folder Qt made.\n")
    endif()
    if(changed)
        string(REPLACE "\n" "\n  " changed "${changed}")
        string(APPEND failures "These were made or changed in the real home ($ENV{HOME}) while "
                               "the tests ran; a test is to keep to its own HOME:\n  ${changed}\n")
    endif()
    if(failures)
        message(FATAL_ERROR "${failures}")
    endif()
    message(STATUS "No test left anything in its runtime folder, a runtime folder in ${FOLDER}, "
                   "or anything in $ENV{HOME}")
else()
    message(FATAL_ERROR "UlberaTestFolder.cmake: unknown MODE ${MODE}")
endif()

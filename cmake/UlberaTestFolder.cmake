# SPDX-License-Identifier: GPL-3.0-or-later
# The temporary folders the tests run with (each test's TMPDIR is FOLDER/<test name>), set up
# before the tests and checked after them by ulbera_add_test's two fixture tests:
#   cmake -DFOLDER=dir -DNAMES=file -DMODE=setup -P UlberaTestFolder.cmake
#       makes an empty folder for each test named in the file, one name a line
#   cmake -DFOLDER=dir -DNAMES=file -DMODE=check -P UlberaTestFolder.cmake
#       fails, naming the tests, if a runtime folder (runtime-<user>, which Qt makes in the
#       temporary folder when XDG_RUNTIME_DIR is not set) was left in any, and empties them
if(NOT FOLDER OR NOT NAMES OR NOT MODE)
    message(FATAL_ERROR "UlberaTestFolder.cmake: needs -DFOLDER=, -DNAMES= and -DMODE=setup|check")
endif()
file(STRINGS "${NAMES}" names)
if(MODE STREQUAL "setup")
    file(REMOVE_RECURSE "${FOLDER}")
    foreach(name IN LISTS names)
        file(MAKE_DIRECTORY "${FOLDER}/${name}")
    endforeach()
elseif(MODE STREQUAL "check")
    set(leaving "")
    foreach(name IN LISTS names)
        file(GLOB left LIST_DIRECTORIES true "${FOLDER}/${name}/runtime-*")
        if(left)
            list(APPEND leaving "${name}")
        endif()
        file(REMOVE_RECURSE "${FOLDER}/${name}")
        file(MAKE_DIRECTORY "${FOLDER}/${name}")
    endforeach()
    if(leaving)
        list(JOIN leaving ", " leaving)
        message(FATAL_ERROR "These tests left a runtime folder (runtime-<user>) in their "
                            "temporary folder: ${leaving}. Every QApplication of the project is "
                            "to be made by createApplication, which removes it.")
    endif()
    message(STATUS "No test left a runtime folder in ${FOLDER}")
else()
    message(FATAL_ERROR "UlberaTestFolder.cmake: unknown MODE ${MODE}")
endif()

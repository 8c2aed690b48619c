# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings and sanitizers, applied to every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(ULBERA_WERROR)
    add_compile_options(-Werror)
endif()

if(ULBERA_SANITIZERS)
    add_compile_options(-fsanitize=${ULBERA_SANITIZERS} -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${ULBERA_SANITIZERS})
endif()

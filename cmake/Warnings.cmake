# Warnings for our own targets only; third-party headers come in as SYSTEM.
function(halvenor_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
        -Wcast-align -Wformat=2 -Wimplicit-fallthrough)
    if(HALVENOR_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# The game relies on NaN (aiming and raycasts): never let a toolchain file or
# a user's flags turn on fast maths behind our back.
foreach(flags CMAKE_CXX_FLAGS CMAKE_C_FLAGS)
    if("${${flags}}" MATCHES "fast-math|Ofast")
        message(FATAL_ERROR "${flags} asks for fast maths, which breaks NaN handling")
    endif()
endforeach()

if(HALVENOR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

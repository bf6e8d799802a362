# Strict warnings for every target of the project; errors when TOOLS_WERROR is on (CI).
function(tools_warnings target)
    if(MSVC)
        # Visual Studio: its own strict level; the C runtime's "use the _s function" advice off.
        target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8)
        target_compile_definitions(${target} PRIVATE _CRT_SECURE_NO_WARNINGS NOMINMAX)
        if(TOOLS_WERROR)
            target_compile_options(${target} PRIVATE /WX)
        endif()
        return()
    endif()
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
        -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough -Wcast-qual)
    if(TOOLS_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Strict warnings for every target of the project; errors when TOOLS_WERROR is on (CI).
function(tools_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
        -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough -Wcast-qual)
    if(TOOLS_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# tools_window_program(TARGET DESCRIPTION text ICON file [WINDOWS_NAME name]): on Windows a
# window program runs in the GUI subsystem (no console window of its own) and carries its icon
# and a version resource; WINDOWS_NAME is its file name there when that differs.
function(tools_window_program target)
    cmake_parse_arguments(PROGRAM "" "DESCRIPTION;ICON;WINDOWS_NAME" "" ${ARGN})
    if(NOT WIN32)
        return()
    endif()
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    set(TOOLS_FILE_NAME ${target})
    if(PROGRAM_WINDOWS_NAME)
        set_target_properties(${target} PROPERTIES OUTPUT_NAME ${PROGRAM_WINDOWS_NAME})
        set(TOOLS_FILE_NAME ${PROGRAM_WINDOWS_NAME})
    endif()
    # "1.05" is 1, 5 in the resource's numbers (a leading 0 would read as octal there).
    math(EXPR TOOLS_VERSION_MAJOR "${PROJECT_VERSION_MAJOR}")
    math(EXPR TOOLS_VERSION_MINOR "${PROJECT_VERSION_MINOR}")
    set(TOOLS_DESCRIPTION "${PROGRAM_DESCRIPTION}")
    set(TOOLS_ICON "${PROGRAM_ICON}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/Window_Program.rc.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()

# tools_offscreen_platform(TARGET): a program on a static Qt (the Windows build) gets only the
# system's own platform plugin; this adds the offscreen one, for runs without a display
# (-platform offscreen): the window tests, and the converter's --convert run by scripts.
function(tools_offscreen_platform target)
    get_target_property(qt_type Qt6::Core TYPE)
    if(qt_type STREQUAL "STATIC_LIBRARY")
        qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
    endif()
endfunction()

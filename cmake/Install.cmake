# cmake --install: the programs, the desktop entry with its icon and the MIME type of
# recordings (so a file manager opens .osc files with the window), and the sample data. Builds
# that leave a program out (the fuzz build, a build without the windows) install the rest.
# On Windows everything goes into one folder, as its programs are laid out, and CPack makes an
# NSIS installer of it (cpack -G NSIS).
include(GNUInstallDirs)

if(WIN32)
    set(TOOLS_PROGRAM_DIR .)
    set(TOOLS_SAMPLE_DIR samples)
else()
    set(TOOLS_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR})
    set(TOOLS_SAMPLE_DIR ${CMAKE_INSTALL_DATADIR}/kv-tarvex/samples)
endif()

foreach(program tarvex-cli manager-cli kv-tarvex kv-manager)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${TOOLS_PROGRAM_DIR})
    endif()
endforeach()
if(NOT WIN32 AND TARGET kv-tarvex)
    install(FILES data/kv-tarvex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES data/kv-tarvex-osc.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
    install(FILES data/kv-tarvex.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
if(NOT WIN32 AND TARGET kv-manager)
    install(FILES data/kv-manager.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES data/kv-manager.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
install(FILES data/KV_ECU.cfg data/sample.osc data/Russian.lng DESTINATION ${TOOLS_SAMPLE_DIR})

if(WIN32)
    set(CPACK_GENERATOR NSIS)
    set(CPACK_PACKAGE_NAME "KV Service Tools")
    set(CPACK_PACKAGE_VENDOR "KV Engineering")
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
        "Recording converter and application manager for autogas ECU service")
    set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "KV Service Tools")
    set(CPACK_PACKAGE_FILE_NAME "kv-service-tools-${PROJECT_VERSION}-win64")
    set(CPACK_NSIS_DISPLAY_NAME "KV Service Tools ${PROJECT_VERSION}")
    set(CPACK_NSIS_PACKAGE_NAME "KV Service Tools")
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    # A 64-bit installer for 64-bit programs (the template has no setting of its own for the
    # target, so it rides on the compressor's line).
    set(CPACK_NSIS_COMPRESSOR "lzma\n  Target amd64-unicode")
    include(CPack)
endif()

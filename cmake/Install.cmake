# cmake --install: the programs, the desktop entry with its icon and the MIME type of
# recordings (so a file manager opens .osc files with the window), and the sample data. Builds
# that leave a program out (the fuzz build, a build without the windows) install the rest.
include(GNUInstallDirs)

foreach(program tarvex-cli manager-cli kv-tarvex kv-manager)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
if(TARGET kv-tarvex)
    install(FILES data/kv-tarvex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES data/kv-tarvex-osc.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
    install(FILES data/kv-tarvex.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
if(TARGET kv-manager)
    install(FILES data/kv-manager.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES data/kv-manager.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
install(FILES data/KV_ECU.cfg data/sample.osc data/Russian.lng
    DESTINATION ${CMAKE_INSTALL_DATADIR}/kv-tarvex/samples)

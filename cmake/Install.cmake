# cmake --install: the programs, the desktop entry with its icon and the MIME type of
# recordings (so a file manager opens .osc files with the window), and the sample data. Builds
# that leave a program out (the fuzz build, a build without the windows) install the rest.
# On Windows the folder is laid out as a suite the manager looks after (Manager\, and the
# converter as the application kv-tarvex\ with its data), and the target "installer" makes an
# NSIS installer of it (cmake/Installer.nsi.in).
include(GNUInstallDirs)

if(WIN32)
    set(TOOLS_CONVERTER_DIR kv-tarvex)
    set(TOOLS_MANAGER_DIR Manager)
    set(TOOLS_SAMPLE_DIR kv-tarvex)
else()
    set(TOOLS_CONVERTER_DIR ${CMAKE_INSTALL_BINDIR})
    set(TOOLS_MANAGER_DIR ${CMAKE_INSTALL_BINDIR})
    set(TOOLS_SAMPLE_DIR ${CMAKE_INSTALL_DATADIR}/kv-tarvex/samples)
endif()

foreach(program tarvex-cli kv-tarvex)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${TOOLS_CONVERTER_DIR})
    endif()
endforeach()
foreach(program manager-cli kv-manager)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${TOOLS_MANAGER_DIR})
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
# The manager's texts, read from the language folder of the application in its first slot.
install(FILES data/Manager_Russian.lng DESTINATION ${TOOLS_SAMPLE_DIR}/Language RENAME Russian.lng)

if(WIN32 AND TARGET kv-tarvex AND TARGET kv-manager)
    find_program(TOOLS_MAKENSIS makensis)
    set(TOOLS_INSTALLER_STAGE ${PROJECT_BINARY_DIR}/installer-stage)
    set(TOOLS_INSTALLER_FILE
        ${PROJECT_BINARY_DIR}/kv-service-tools-${PROJECT_VERSION}-win64.exe)
    # The release's date, as the manager names versions (dd.mm.yyyy); SOURCE_DATE_EPOCH fixes it.
    string(TIMESTAMP TOOLS_RELEASE_DATE "%d.%m.%Y")
    configure_file(cmake/Installer.nsi.in ${PROJECT_BINARY_DIR}/kv-service-tools.nsi @ONLY)
    add_custom_target(installer
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${TOOLS_INSTALLER_STAGE}
        COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${TOOLS_INSTALLER_STAGE}
        COMMAND ${TOOLS_MAKENSIS} -V2 ${PROJECT_BINARY_DIR}/kv-service-tools.nsi
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        COMMENT "Making ${TOOLS_INSTALLER_FILE}"
        VERBATIM)
    add_dependencies(installer tarvex-cli kv-tarvex manager-cli kv-manager)
endif()

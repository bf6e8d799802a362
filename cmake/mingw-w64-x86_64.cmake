# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Programs built for Windows run here under Wine (tests and test discovery alike).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOOLS_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOOLS_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLS_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLS_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLS_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The MinGW runtime is linked in, so the programs run without its DLLs beside them; so is zlib,
# whose import library would otherwise be found first (a clean Windows has no zlib1.dll).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(ZLIB_USE_STATIC_LIBS ON)
# Release programs without symbols (a static Qt brings tens of megabytes of them).
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

find_program(TOOLS_WINE NAMES wine wine64)
if(TOOLS_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TOOLS_WINE})
endif()

# Qt for MinGW (static, for the windows): its prefix in TOOLS_QT_MINGW, a CMake or environment
# variable. Qt's host tools (moc, uic, rcc) come from the system's Qt of the same version.
if(NOT TOOLS_QT_MINGW AND DEFINED ENV{TOOLS_QT_MINGW})
    set(TOOLS_QT_MINGW "$ENV{TOOLS_QT_MINGW}")
endif()
if(TOOLS_QT_MINGW)
    get_filename_component(TOOLS_QT_MINGW "${TOOLS_QT_MINGW}" ABSOLUTE)
    set(TOOLS_QT_MINGW "${TOOLS_QT_MINGW}" CACHE PATH "Qt for MinGW-w64 (static)" FORCE)
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOOLS_QT_MINGW)
    set(QT_HOST_PATH /usr CACHE PATH "Qt of the build machine, for its tools")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "CMake packages of that Qt")
    list(PREPEND CMAKE_PREFIX_PATH "${TOOLS_QT_MINGW}/lib/cmake")
    list(PREPEND CMAKE_FIND_ROOT_PATH "${TOOLS_QT_MINGW}")
    list(PREPEND CMAKE_MODULE_PATH "${TOOLS_QT_MINGW}/lib/cmake/Qt6/platforms")
endif()

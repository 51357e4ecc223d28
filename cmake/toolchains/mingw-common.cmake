# Shared part of the mingw-w64 toolchain files: posix-thread compilers, a static
# runtime, and the dependency builds that tools/deps/build-deps.sh made.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${SUITE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SUITE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SUITE_MINGW_TRIPLET}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

set(CMAKE_FIND_ROOT_PATH /usr/${SUITE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No runtime DLLs to ship or to find under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

if(NOT DEFINED ENV{SUITE_BUILDING_DEPS})
    if(DEFINED ENV{SUITE_DEPS_DIR})
        set(_suite_deps "$ENV{SUITE_DEPS_DIR}")
    elseif(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
        set(_suite_deps "$ENV{HOME}/.cache/imaging-suite/deps")
    else()
        set(_suite_deps "/root/.cache/imaging-suite/deps")
    endif()
    set(_suite_manifest "${_suite_deps}/${SUITE_MINGW_TRIPLET}/deps.cmake")
    if(NOT EXISTS "${_suite_manifest}")
        message(FATAL_ERROR "No dependency builds for ${SUITE_MINGW_TRIPLET}: run tools/setup.sh first")
    endif()
    include("${_suite_manifest}")
endif()

# 32-bit Windows with mingw-w64: compiled to keep the code honest about pointer sizes.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SUITE_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# Native clang with AddressSanitizer and UndefinedBehaviorSanitizer, for the portable core.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(_suite_san "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
# Coverage instrumentation everywhere, so a fuzz target sees into the libraries it drives.
set(CMAKE_C_FLAGS_INIT "${_suite_san} -fsanitize=fuzzer-no-link")
set(CMAKE_CXX_FLAGS_INIT "${_suite_san} -fsanitize=fuzzer-no-link")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_suite_san}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_suite_san}")
set(SUITE_HOST ON CACHE BOOL "Portable core only, with sanitizers" FORCE)

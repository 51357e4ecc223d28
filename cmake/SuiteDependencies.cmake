# Finds the libraries the suite calls: the static mingw builds made by
# tools/deps/build-deps.sh, or Debian's native packages in the host flavour.
if(WIN32)
    # The mingw sysroot also holds an import library for zlib; link the static one.
    list(GET CMAKE_FIND_ROOT_PATH 0 _suite_sysroot)
    set(ZLIB_LIBRARY "${_suite_sysroot}/lib/libz.a" CACHE FILEPATH "static zlib" FORCE)
    set(ZLIB_INCLUDE_DIR "${_suite_sysroot}/include" CACHE PATH "zlib headers" FORCE)
endif()

find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(TIFF REQUIRED)
if(SUITE_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()

if(WIN32 AND TARGET TIFF::TIFF)
    # The static libtiff needs its codecs' libraries named after it.
    set_property(TARGET TIFF::TIFF APPEND PROPERTY INTERFACE_LINK_LIBRARIES JPEG::JPEG ZLIB::ZLIB)
endif()

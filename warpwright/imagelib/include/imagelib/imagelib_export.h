// Marks the raster library's classes for export by name from Warpwright.exe.
#pragma once

// The classes are exported from the program (no other module imports them);
// elsewhere, and when the library is only linked into tests, nothing is needed.
#if defined(_WIN32) && defined(WARPWRIGHT_EXPORTS)
#define IMAGELIB_EXPORT __declspec(dllexport)
#else
#define IMAGELIB_EXPORT
#endif

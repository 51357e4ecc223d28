// pellow's exported interface: turns a list of JPEG files into an SWF movie.
#pragma once

// __cdecl so that the i686 symbol is the plain "Pellow" (stdcall would be
// decorated as Pellow@24); x86_64 has a single convention anyway.
#ifdef _WIN32
#define PELLOW_CALL __cdecl
// pellow.def lists the exports, so the library itself needs no dllexport;
// clients of pellow.dll import, and whoever links the code in statically
// defines PELLOW_STATIC.
#if defined(PELLOW_STATIC)
#define PELLOW_API
#else
#define PELLOW_API __declspec(dllimport)
#endif
#else
#define PELLOW_CALL
#define PELLOW_API
#endif

// Writes an uncompressed SWF movie at `path` that shows the JPEG files
// `jpegPaths[0..count-1]` one per frame at `fps` frames per second, each
// scaled to `width` x `height` pixels. Files that cannot be read or are not
// JPEG are left out. Always returns 1; pellow reports no errors.
extern "C" PELLOW_API int PELLOW_CALL Pellow(const char* path, int count, int fps, int width,
                                             int height, char** jpegPaths);

// Exported but used by no one; kept for the library's binary interface.
extern "C" PELLOW_API int PELLOW_CALL fnPellow(void);
extern "C" PELLOW_API int nPellow;

class PELLOW_API CPellow {
public:
    CPellow();
    CPellow& operator=(const CPellow& other);

private:
    int m_value;
};

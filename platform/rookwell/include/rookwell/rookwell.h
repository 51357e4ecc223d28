// rookwell, the GIF animation library: one entry point, called like a
// command-line main, that joins single-image GIF files into a looping movie.
//
//   RookwellMain(argc, argv) with argv = {"rookwell", "-o", "movie.gif", "-l",
//       "-time", "12", "f001.gif", "f002.gif", ...}
//
// "-o" names the movie, "-l" makes it loop forever, "-time t" gives the
// movie's length in tenths of a second, spread evenly over the frames (each
// frame shows t x 10 / frames hundredths; without it each keeps its input's
// delay). Each input's first image becomes one frame, its colour table a
// local table and its coded data copied unchanged. The movie is written to a
// temporary file that takes the name only when it is complete, so a refusal
// leaves no file and whatever was there before untouched.
#pragma once

// The library exports RookwellMain by ordinal 1 only, and its clients import
// it that way through the import library made from rookwell.def.
#ifdef _WIN32
#define ROOKWELL_CALL __cdecl
#if defined(ROOKWELL_STATIC)
#define ROOKWELL_API
#else
#define ROOKWELL_API __declspec(dllimport)
#endif
#else
#define ROOKWELL_CALL
#define ROOKWELL_API
#endif

// RookwellMain's results.
enum RookwellResult {
    ROOKWELL_OK = 0,
    ROOKWELL_BAD_ARGUMENTS = 1, // the command line is wrong
    ROOKWELL_BAD_INPUT = 2,     // an input cannot be read or is no usable GIF
    ROOKWELL_WRITE_FAILED = 3,  // the movie could not be written
};

// Writes the movie; returns a RookwellResult and names any fault on stderr.
extern "C" ROOKWELL_API int ROOKWELL_CALL RookwellMain(int argc, char** argv);

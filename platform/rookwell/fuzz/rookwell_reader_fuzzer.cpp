// rookwell's reader of input GIFs on arbitrary bytes, and the movie frame made
// of what it accepts read back by the same reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gif_movie_writer.h"
#include "gif_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rookwell::GifSourceFrame frame;
    std::string error;
    if (!rookwell::ReadGifSource(data, size, frame, error))
        return 0;
    std::vector<uint8_t> movie;
    rookwell::AppendMovieHeader(movie, true);
    rookwell::AppendMovieFrame(movie, frame, 4);
    rookwell::AppendMovieTrailer(movie);
    rookwell::GifSourceFrame again;
    if (!rookwell::ReadGifSource(movie.data(), movie.size(), again, error) || again.codedData != frame.codedData ||
        again.table != frame.table)
        std::abort(); // a frame that was accepted must survive the movie unchanged
    return 0;
}

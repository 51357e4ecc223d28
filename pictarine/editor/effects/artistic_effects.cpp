// Mosaic, 3D grid, sketch and crayon, splash.
#include "effects/artistic_effects.h"

#include "effects/clamp.h"
#include "effects/program_random.h"
#include "effects_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using effects_detail::ForEachInnerRow;
using effects_detail::ReportProgress;
using effects_detail::Rows24;

namespace {

// Each block of the block columns FirstColumn..EndColumn - 1 and the block
// rows FirstBlockRow..EndBlockRow - 1 takes its average colour.
void MosaicBlocks(std::vector<uint8_t*>& Rows, int32_t Width, int32_t BlockWidth, int32_t BlockHeight,
                  int32_t FirstColumn, int32_t EndColumn, int32_t FirstBlockRow, int32_t EndBlockRow)
{
    const int32_t height = static_cast<int32_t>(Rows.size());
    for (int32_t by = FirstBlockRow; by < EndBlockRow; ++by) {
        const int32_t y0 = by * BlockHeight;
        const int32_t y1 = std::min(y0 + BlockHeight, height); // one past the block
        for (int32_t bx = FirstColumn; bx < EndColumn; ++bx) {
            const int32_t x0 = bx * BlockWidth;
            // The last block is cut at the image's edge: with a width of 10 and blocks of 4, the
            // third covers columns 8 and 9 and is averaged over those alone.
            const int32_t x1 = std::min(x0 + BlockWidth, Width);
            // A block can be as large as the image, and 32-bit sums of bytes could overflow beyond
            // about 16.8 million pixels.
            uint64_t sum[3] = {0, 0, 0};
            for (int32_t y = y0; y < y1; ++y) {
                const uint8_t* p = Rows[y] + 3 * x0;
                for (int32_t x = x0; x < x1; ++x, p += 3) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            // The count is at least 1, because the caller rounds the number of blocks up only when
            // a remainder exists, so each block starts inside the image.
            const uint64_t count = uint64_t(x1 - x0) * (y1 - y0);
            // The division drops the fraction: 10 and 11 average to 10.
            const uint8_t colour[3] = {static_cast<uint8_t>(sum[0] / count), static_cast<uint8_t>(sum[1] / count),
                                       static_cast<uint8_t>(sum[2] / count)};
            // The block is written only after it has been summed completely, so the average comes
            // from the original pixels.
            for (int32_t y = y0; y < y1; ++y) {
                uint8_t* p = Rows[y] + 3 * x0;
                for (int32_t x = x0; x < x1; ++x, p += 3)
                    std::memcpy(p, colour, 3);
            }
        }
    }
}

} // namespace

void ApplyMosaic(TBitmap& Bitmap, int32_t BlockWidth, int32_t BlockHeight, const TFilterProgressEvent& OnProgress)
{
    auto rows = Rows24(Bitmap);
    if (rows.empty())
        return;
    const int32_t width = Bitmap.Width();
    const int32_t height = static_cast<int32_t>(rows.size());
    // Blocks below one pixel would divide by zero; beyond the image they are the image.
    const int32_t blockWidth = ClampRange(BlockWidth, 1, width);
    const int32_t blockHeight = ClampRange(BlockHeight, 1, height);
    // A partial block at the edge counts as one more: 10 pixels in blocks of 4 make 3 columns.
    const int32_t columns = width / blockWidth + (width % blockWidth ? 1 : 0);
    const int32_t blockRows = height / blockHeight + (height % blockHeight ? 1 : 0);
    const int32_t last = columns - 1;
    // Progress goes by columns of blocks. They are made a band at a time,
    // the band's block rows split across the cores, and then reported in
    // order; a stop puts back the band's columns after the one it answered,
    // from a copy of the band taken first. Sixteen bands: a stop waits for
    // at most a sixteenth of the work, which is light.
    const int32_t band = std::max<int32_t>(1, (columns + 15) / 16);
    // Reused from band to band; it holds the pixels of the current band only.
    std::vector<uint8_t> saved;
    for (int32_t firstColumn = 0; firstColumn <= last; firstColumn += band) {
        const int32_t endColumn = std::min(columns, firstColumn + band);
        const int32_t x0 = firstColumn * blockWidth;
        // Bytes in one row of the band, cut at the image's right edge since the last block column
        // may be narrower.
        const size_t stripe = 3 * static_cast<size_t>(std::min(width, endColumn * blockWidth) - x0);
        // Only a callback can ask for a stop, so no copy is taken without one. The restore below
        // relies on ReportProgress answering true in that case.
        if (OnProgress)
            saved.resize(stripe * height);
        // Slices are cut between block rows, so no two of them touch the same row of pixels. Each
        // saves its own rows before averaging them.
        parallel_rows::ForSlices(0, blockRows, 1, [&](int32_t firstBlockRow, int32_t endBlockRow) {
            if (OnProgress)
                for (int32_t y = firstBlockRow * blockHeight; y < std::min(height, endBlockRow * blockHeight); ++y)
                    std::memcpy(saved.data() + stripe * y, rows[y] + 3 * x0, stripe);
            MosaicBlocks(rows, width, blockWidth, blockHeight, firstColumn, endColumn, firstBlockRow, endBlockRow);
        });
        for (int32_t bx = firstColumn; bx < endColumn; ++bx) {
            if (ReportProgress(OnProgress, bx, last))
                continue;
            // The columns of pixels after block column bx, as they were.
            const size_t kept = 3 * static_cast<size_t>((bx + 1) * blockWidth - x0);
            // With blocks of 4 and a band of 7 starting at column 0, a stop at bx = 2 keeps 36 of
            // the 84 bytes in a row and restores the other 48. For the band's last column nothing
            // remains to be restored.
            if (kept < stripe)
                for (int32_t y = 0; y < height; ++y)
                    std::memcpy(rows[y] + 3 * x0 + kept, saved.data() + stripe * y + kept, stripe - kept);
            return;
        }
    }
}

// Repeats a cell with a light left and top edge and a dark right and bottom edge, leaving its
// inside and the gap between cells unchanged. Pixels are altered in place.
void Apply3DGrid(TBitmap& Bitmap, int32_t CellWidth, int32_t CellHeight, uint8_t Light, uint8_t Shadow,
                 const TFilterProgressEvent& OnProgress)
{
    auto rows = Rows24(Bitmap);
    if (rows.empty())
        return;
    const int32_t width = Bitmap.Width();
    // Negative cells are taken as 0, so the period (cell + 3) is never 0;
    // cells beyond the image draw the same as the image's size.
    const int32_t cellWidth = ClampRange(CellWidth, 0, width);
    const int32_t cellHeight = ClampRange(CellHeight, 0, static_cast<int32_t>(rows.size()));
    // A cell width of 5 gives a period of 8: column 0 is lightened, column 5 darkened, and columns
    // 6 and 7 form the gap.
    const int32_t periodX = cellWidth + 3;
    const int32_t periodY = cellHeight + 3;
    auto lighten = [Light](uint8_t* p) {
        for (int c = 0; c < 3; ++c)
            p[c] = ClampByte(p[c] + Light);
    };
    auto darken = [Shadow](uint8_t* p) {
        for (int c = 0; c < 3; ++c)
            p[c] = ClampByte(p[c] - Shadow);
    };
    const int32_t last = static_cast<int32_t>(rows.size()) - 1;
    effects_detail::SplitRows(rows, static_cast<size_t>(width) * 3, 0, last, OnProgress, nullptr, 1,
                              [&](int32_t first, int32_t end) {
                                  for (int32_t y = first; y < end; ++y) {
                                      // Taken from the row's place in the image, not in the slice,
                                      // so the grid stays aligned wherever a slice begins.
                                      const int32_t py = y % periodY;
                                      uint8_t* p = rows[y];
                                      int32_t px = 0;
                                      for (int32_t x = 0; x < width; ++x, p += 3) {
                                          // The vertical edges include row cellHeight, while the
                                          // horizontal ones stop before column cellWidth. The two
                                          // steps add up where edges meet: at a cell's top left
                                          // corner 100 with a Light of 20 becomes 140. With a cell
                                          // width of 0 the first test wins and its column is only
                                          // lightened.
                                          if (py <= cellHeight) {
                                              if (px == 0)
                                                  lighten(p);
                                              else if (px == cellWidth)
                                                  darken(p);
                                          }
                                          if (px < cellWidth) {
                                              if (py == 0)
                                                  lighten(p);
                                              else if (py == cellHeight)
                                                  darken(p);
                                          }
                                          if (++px == periodX)
                                              px = 0;
                                      }
                                  }
                              });
}

// Turns differences between neighbouring pixels into lines. Flat areas give 0, which comes out
// black in crayon mode and white in sketch mode.
void ApplySketch(TBitmap& Bitmap, bool Crayon, const TFilterProgressEvent& OnProgress)
{
    ForEachInnerRow(Bitmap, OnProgress,
                    [&](const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out, size_t rowBytes) {
                        // The first and last pixels of the row are left out because the sums below
                        // read one pixel, three bytes, to either side.
                        for (size_t i = 3; i < rowBytes - 3; i += 3) {
                            int32_t g[3];
                            for (int c = 0; c < 3; ++c) {
                                const size_t k = i + c;
                                // Four differences are added: the pixel below against this one,
                                // left against right, and the two diagonals. The sum can reach
                                // 1020, hence the clamp.
                                g[c] = ClampByte(std::abs(down[k] - mid[k]) + std::abs(mid[k - 3] - mid[k + 3]) +
                                                 std::abs(up[k - 3] - down[k + 3]) +
                                                 std::abs(up[k + 3] - down[k - 3]));
                            }
                            // Crayon doubles each channel separately and so keeps colour. Sketch
                            // merges them into one inverted grey: strengths of 40, 60 and 20 give
                            // 120, halved to 60, and the pixel becomes 195.
                            if (Crayon) {
                                for (int c = 0; c < 3; ++c)
                                    out[i + c] = ClampByte(2 * g[c]);
                            } else {
                                const uint8_t v =
                                    static_cast<uint8_t>(255 - ClampByte((g[0] + g[1] + g[2]) >> 1));
                                out[i] = out[i + 1] = out[i + 2] = v;
                            }
                        }
                    });
}

void ApplySplash(TBitmap& Bitmap, int32_t Radius, const TFilterProgressEvent& OnProgress)
{
    // The seed has to be set before the first draw. It is done here and not in
    // SplashFromCurrentSeed, which goes on from the seed it finds.
    Randomize();
    effects_detail::SplashFromCurrentSeed(Bitmap, Radius, OnProgress);
}

namespace effects_detail {

void SplashFromCurrentSeed(TBitmap& Bitmap, int32_t Radius, const TFilterProgressEvent& OnProgress)
{
    auto rows = Rows24(Bitmap);
    if (rows.empty())
        return;
    // Twice the radius must fit the generator's range.
    const int32_t radius = ClampRange(Radius, -(1 << 29), 1 << 29);
    const int32_t width = Bitmap.Width();
    const int32_t height = static_cast<int32_t>(rows.size());
    // Pixels are fetched from this copy, since rows already scattered would otherwise be picked up
    // again by later ones.
    Snapshot in(Bitmap);
    const int32_t last = height - 1;
    for (int32_t y = 0; y <= last; ++y) {
        {
            // The session covers one row and ends with this inner block, before the progress
            // callback runs.
            RandomSession random;
            uint8_t* out = rows[y];
            for (int32_t x = 0; x < width; ++x, out += 3) {
                // With a radius of 3 a draw of 0 gives an offset of 3 and a draw of 5 gives -2.
                // The horizontal offset is drawn first; swapping the two lines would change the
                // picture a given seed produces.
                const int32_t dx = radius - random.Next(2 * radius);
                const int32_t dy = radius - random.Next(2 * radius);
                // Offsets that lead outside the image take the nearest edge pixel.
                const uint8_t* p = in.Rows[ClampRange(y + dy, 0, last)] + 3 * ClampRange(x + dx, 0, width - 1);
                std::memcpy(out, p, 3);
            }
        }
        // A stop keeps the rows already scattered and leaves those below as they were.
        if (!ReportProgress(OnProgress, y, last))
            return;
    }
}

} // namespace effects_detail

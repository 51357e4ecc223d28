// Saving onto a medium that runs out of room: every format, every depth, the
// stream cut at every byte of the file, through byte streams and C files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/byte_stream.h"
#include "codec_bytes.h"
#include "imagelib/raster_image.h"
#include "test_images.h"
#include "test_streams.h"

namespace {

using codecbytes::Bytes;

// Saves small pictures into streams and C files that accept only a given number of bytes, and
// checks that Encode reports failure with an error text for each size that is too small. The cut
// tests build their pictures with Make, encode them to memory to learn the full file size, then
// hand ExpectEveryCutFails a callback that saves into a fresh cut target. An empty encoding marks
// a format and depth that do not go together and is skipped. The last test covers the other side
// of the limit, where the room is exactly enough.
struct Kind {
    // Shown in the failure trace, and also what Make compares to pick the grey palette, so
    // renaming an entry can change the picture that is built.
    const char* name;
    long bpp;
    bool alpha;
};

const Kind kKinds[] = {
    {"1 bit", 1, false}, {"4 bits", 4, false}, {"8 bits", 8, false}, {"8 bits grey", 8, false},
    {"24 bits", 24, false}, {"24 bits with alpha", 24, true},
};

const DWORD kWritableFormats[] = {RASTER_FORMAT_BMP, RASTER_FORMAT_GIF, RASTER_FORMAT_JPEG,
                                  RASTER_FORMAT_PNG, RASTER_FORMAT_ICO, RASTER_FORMAT_TIFF,
                                  RASTER_FORMAT_TGA, RASTER_FORMAT_PCX, RASTER_FORMAT_WBMP};

CRasterImage Make(const Kind& kind, unsigned seed = 0)
{
    // A row of 13 pixels ends inside a byte at 1 bit (13 bits) and at 4 bits (52 bits), so partly
    // filled last bytes are written too.
    CRasterImage image(13, 7, kind.bpp, 0);
    FillPattern(image, seed);
    if (std::string(kind.name) == "8 bits grey")
        image.SetGrayPalette();
    if (kind.alpha) {
        image.AlphaCreate();
        // The values start at 0 in the first pixel and reach 12 * 19 + 6 * 7 = 270 in the last,
        // which the cast wraps to 14.
        for (long y = 0; y < 7; ++y)
            for (long x = 0; x < 13; ++x)
                image.AlphaSet(x, y, static_cast<BYTE>(x * 19 + y * 7));
    }
    return image;
}

// Runs save(N) for every N below the size of the whole file: each must fail
// and say why.
template <class Save>
void ExpectEveryCutFails(size_t fileBytes, Save save)
{
    // Starts at 0, a target that takes nothing, and stops one short of the full size, because a
    // save with fileBytes of room has to succeed.
    for (size_t cut = 0; cut < fileBytes; ++cut) {
        std::string error;
        const bool ok = save(cut, error);
        if (ok || error.empty()) {
            ADD_FAILURE() << "cut at byte " << cut << " of " << fileBytes << ": "
                          << (ok ? "reported success" : "no error text");
            return; // one report per case is enough
        }
    }
}

TEST(WriteFailures, EveryCutOfEveryFormatAndDepthFails)
{
    for (DWORD type : kWritableFormats) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(testing::Message() << "format " << type << ", " << kind.name);
            CRasterImage image = Make(kind);
            // The size comes from a save of the same picture with nothing in its way, so the
            // number of cuts follows the encoder's output.
            const size_t fileBytes = codecbytes::EncodeToBytes(image, type).size();
            if (fileBytes == 0)
                continue; // the format does not take this depth
            ExpectEveryCutFails(fileBytes, [&](size_t cut, std::string& error) {
                CutStream stream(cut);
                const bool ok = image.Encode(&stream, type);
                error = image.GetLastError();
                return ok;
            });
        }
    }
}

TEST(WriteFailures, SeveralImagesCutAtEveryByteFail)
{
    for (DWORD type : {RASTER_FORMAT_GIF, RASTER_FORMAT_TIFF}) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(testing::Message() << "format " << type << ", " << kind.name);
            CRasterImage a = Make(kind, 0), b = Make(kind, 5);
            std::vector<CRasterImage*> list = {&a, &b};
            const size_t fileBytes = codecbytes::EncodeManyToBytes(list, type).size();
            if (fileBytes == 0)
                continue;
            ExpectEveryCutFails(fileBytes, [&](size_t cut, std::string& error) {
                CutStream stream(cut);
                // Here a is both the object that encodes and the first picture of the list, and
                // its error text is the one examined; b only supplies a second page.
                const bool ok = a.Encode(&stream, list.data(), 2, type);
                error = a.GetLastError();
                return ok;
            });
        }
    }
}

#ifdef __GLIBC__
TEST(WriteFailures, CFilesCutAtEveryByteFail)
{
    for (DWORD type : kWritableFormats) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(testing::Message() << "format " << type << ", " << kind.name);
            CRasterImage image = Make(kind);
            const size_t fileBytes = codecbytes::EncodeToBytes(image, type).size();
            if (fileBytes == 0)
                continue;
            ExpectEveryCutFails(fileBytes, [&](size_t cut, std::string& error) {
                CutFile file(cut);
                const bool ok = image.Encode(file.get(), type);
                error = image.GetLastError();
                return ok;
            });
        }
    }
}

TEST(WriteFailures, SeveralImagesIntoCFilesCutAtEveryByteFail)
{
    for (DWORD type : {RASTER_FORMAT_GIF, RASTER_FORMAT_TIFF}) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(testing::Message() << "format " << type << ", " << kind.name);
            CRasterImage a = Make(kind, 0), b = Make(kind, 5);
            std::vector<CRasterImage*> list = {&a, &b};
            const size_t fileBytes = codecbytes::EncodeManyToBytes(list, type).size();
            if (fileBytes == 0)
                continue;
            ExpectEveryCutFails(fileBytes, [&](size_t cut, std::string& error) {
                CutFile file(cut);
                const bool ok = a.Encode(file.get(), list.data(), 2, type);
                error = a.GetLastError();
                return ok;
            });
        }
    }
}

TEST(WriteFailures, ACFileWithRoomForTheWholeFileTakesIt)
{
    // The cut streams themselves: with room enough, the same bytes as in memory.
    for (DWORD type : {RASTER_FORMAT_TIFF, RASTER_FORMAT_JPEG, RASTER_FORMAT_GIF}) {
        SCOPED_TRACE(type);
        CRasterImage image = Make(kKinds[4]);
        const Bytes whole = codecbytes::EncodeToBytes(image, type);
        // Room for exactly the whole file: one byte less is the largest cut that the tests above
        // expect to fail.
        CutFile file(whole.size());
        ASSERT_TRUE(image.Encode(file.get(), type));
        EXPECT_EQ(file.Bytes(), whole);
        CutStream stream(whole.size());
        ASSERT_TRUE(image.Encode(&stream, type));
    }
}
#endif

} // namespace

// Files whose headers claim far more picture than their bytes can fill, one
// or more per reader: each must fail with its reader's error before the
// reader allocates anything of the claimed size.
#include "formats/autodesk_reader.h"
#include "formats/cut_reader.h"
#include "formats/gif_reader.h"
#include "formats/jpeg.h"
#include "formats/pcx_reader.h"
#include "formats/ppm_reader.h"
#include "formats/psd_reader.h"
#include "formats/rla_reader.h"
#include "formats/sgi_reader.h"
#include "formats/targa_reader.h"
#include "formats/tiff_reader.h"

#include "reader_test_support.h"

#include "forms/exceptions.h"
#include "forms/streams.h"
#include "testsupport/largest_allocation.h"

#include <gtest/gtest.h>

#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Far below every claimed picture here (each is 200 MB or more), far above
// what a reader needs to look at such a file.
constexpr size_t kSmallAllocation = size_t(16) << 20;

void Le16(Bytes& B, size_t At, uint32_t V)
{
    B[At] = uint8_t(V);
    B[At + 1] = uint8_t(V >> 8);
}
void Be16(Bytes& B, size_t At, uint32_t V)
{
    B[At] = uint8_t(V >> 8);
    B[At + 1] = uint8_t(V);
}
void Be32(Bytes& B, size_t At, uint32_t V)
{
    Be16(B, At, V >> 16);
    Be16(B, At + 2, V);
}
// (Plain loops: GCC 12 warns wrongly about inserting into a short vector.)
void Append(Bytes& B, const std::string& Text)
{
    for (char c : Text)
        B.push_back(static_cast<uint8_t>(c));
}
void Append(Bytes& B, std::initializer_list<uint8_t> Values)
{
    for (uint8_t v : Values)
        B.push_back(v);
}
Bytes Text(const std::string& T) { return Bytes(T.begin(), T.end()); }

// PCX: 24 bits in three run-length planes of 10000 x 10000 (300 MB), no data.
Bytes PcxHeader()
{
    Bytes b(128, 0);
    b[0] = 10;               // manufacturer
    b[1] = 5;                // version
    b[2] = 1;                // run-length
    b[3] = 8;                // bits per plane
    Le16(b, 8, 9999);        // xmax
    Le16(b, 10, 9999);       // ymax
    b[65] = 3;               // planes
    Le16(b, 66, 10000);      // bytes per line
    return b;
}

// CUT: 20000 x 20000 (400 MB) and the reserved word, nothing else.
Bytes CutHeader()
{
    Bytes b(6, 0);
    Le16(b, 0, 20000);
    Le16(b, 2, 20000);
    return b;
}

// GIF: a 20000 x 20000 image (400 MB) whose data is one byte.
Bytes GifImage()
{
    Bytes b;
    Append(b, "GIF89a");
    Append(b, {0, 0, 0, 0, 0, 0, 0});             // screen: no size, no table
    b.push_back(',');
    Append(b, {0, 0, 0, 0, 0x20, 0x4E, 0x20, 0x4E, 0}); // at 0,0; 20000 x 20000
    Append(b, {8, 1, 0x00, 0});                      // code size 8; one sub-block of one byte
    return b;
}

// TIFF: 8-bit grey 15000 x 15000 (225 MB, 675 MB in 24 bits) in one uncompressed strip of 16 bytes.
Bytes TiffStrip(uint16_t Compression)
{
    reader_test::TiffBuilder t;
    const uint32_t data = t.AddData(Bytes(16, 7));
    t.Add(256, 4, {15000});
    t.Add(257, 4, {15000});
    t.Add(258, 3, {8});
    t.Add(259, 3, {Compression});
    t.Add(262, 3, {1});
    t.Add(273, 4, {data});
    t.Add(278, 4, {15000});
    t.Add(279, 4, {16});
    return t.Build();
}

// Targa: 24-bit true colour of 12000 x 12000 (432 MB) and a few pixel bytes.
Bytes TargaHeader(uint8_t ImageType)
{
    Bytes b(18, 0);
    b[2] = ImageType;
    Le16(b, 12, 12000);
    Le16(b, 14, 12000);
    b[16] = 24;
    Append(b, {0x81, 1, 2, 3, 4, 5, 6});
    return b;
}

// Photoshop: RGB, 8 bits, 12000 x 12000 (432 MB); raw data of 3 bytes, or a
// PackBits table whose rows are all empty.
Bytes PsdImage(bool PackBits)
{
    Bytes b(26, 0);
    std::memcpy(b.data(), "8BPS", 4);
    Be16(b, 4, 1);
    Be16(b, 12, 3);       // channels
    Be32(b, 14, 12000);   // rows
    Be32(b, 18, 12000);   // columns
    Be16(b, 22, 8);       // depth
    Be16(b, 24, 3);       // RGB
    b.resize(b.size() + 12, 0); // three empty sections
    Append(b, {0, uint8_t(PackBits ? 1 : 0)});
    if (PackBits)
        b.resize(b.size() + 3 * 12000 * 2, 0);
    else
        Append(b, {1, 2, 3});
    return b;
}

// SGI: verbatim RGB of 15000 x 15000 (675 MB), header only.
Bytes SgiVerbatim()
{
    Bytes b(512, 0);
    Be16(b, 0, 474);
    b[3] = 1;            // one byte per channel
    Be16(b, 4, 3);       // dimension
    Be16(b, 6, 15000);
    Be16(b, 8, 15000);
    Be16(b, 10, 3);
    return b;
}

// SGI: run-length grey of 65535 x 4096 (268 MB) whose rows all point at the
// same two bytes.
Bytes SgiSharedRows()
{
    Bytes b(512, 0);
    Be16(b, 0, 474);
    b[2] = 1;            // run-length
    b[3] = 1;
    Be16(b, 4, 2);
    Be16(b, 6, 65535);
    Be16(b, 8, 4096);
    Be16(b, 10, 1);
    const uint32_t rowAt = 512 + 4096 * 8;
    b.resize(rowAt, 0);
    for (uint32_t y = 0; y < 4096; ++y) {
        Be32(b, 512 + 4 * y, rowAt);
        Be32(b, 512 + 4 * 4096 + 4 * y, 2);
    }
    Append(b, {0x7F, 9}); // a run of 127, then the row ends
    return b;
}

// RLA: 30000 x 4000 RGB (360 MB) whose rows all point at three empty channels.
Bytes RlaSharedRows()
{
    Bytes b(740, 0);
    Be16(b, 10, 29999);  // right
    Be16(b, 14, 3999);   // top (bottom 0: read top-down)
    Be16(b, 20, 3);      // channels
    const uint32_t rowAt = 740 + 4000 * 4;
    b.resize(rowAt, 0);
    for (uint32_t y = 0; y < 4000; ++y)
        Be32(b, 740 + 4 * y, rowAt);
    b.resize(b.size() + 6, 0); // three channels of length 0
    return b;
}

// Autodesk: 20000 x 20000 (400 MB), the palette and no rows.
Bytes AutodeskHeader()
{
    Bytes b(32 + 768, 0);
    Le16(b, 0, 0x9119);
    Le16(b, 2, 20000);
    Le16(b, 4, 20000);
    return b;
}

// A baseline JPEG of 15000 x 15000 (675 MB in 24 bits): the header of an
// encoded 8 x 8 image with the frame's size changed, cut after its scan header.
Bytes JpegHeader()
{
    TBitmap small;
    small.SetPixelFormat(pf24bit);
    small.SetSize(8, 8);
    TJpegPicture jpeg;
    jpeg.Assign(&small);
    TMemoryStream out;
    jpeg.SaveToStream(out);
    Bytes b(static_cast<const uint8_t*>(out.Memory()), static_cast<const uint8_t*>(out.Memory()) + out.Size());
    for (size_t i = 2; i + 9 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            Be16(b, i + 5, 15000); // height
            Be16(b, i + 7, 15000); // width
        }
        if (b[i] == 0xFF && b[i + 1] == 0xDA) {
            const size_t end = i + 2 + ((size_t(b[i + 2]) << 8) | b[i + 3]);
            b.resize(end + 4);
            break;
        }
    }
    return b;
}

template <class Reader> std::function<void(TStream&)> Loads()
{
    return [](TStream& S) {
        Reader r;
        r.LoadFromStream(S);
    };
}

struct HostileCase {
    const char* Name;
    Bytes File;
    std::function<void(TStream&)> Load;
    const char* Message;
};

TEST(HostileSizes, TheProbeSeesABitmapsPixels)
{
    testsupport::ResetLargestAllocation();
    TBitmap b;
    b.SetPixelFormat(pf8bit);
    b.SetSize(4096, 4097);
    EXPECT_GE(testsupport::LargestAllocation(), kSmallAllocation);
}

TEST(HostileSizes, ReadersRefuseWhatTheirBytesCannotFillBeforeAllocating)
{
    const auto jpegLoad = [](TStream& S) {
        TJpegPicture j;
        j.LoadFromStream(S);
        j.DIBNeeded();
    };
    const std::string jpegError = "JPEG error #" + std::to_string(JWRN_JPEG_EOF);
    const std::vector<HostileCase> cases = {
        {"PCX", PcxHeader(), Loads<TPCXGraphic>(), "Stream read error"},
        {"CUT", CutHeader(), Loads<TCUTGraphic>(), "Stream read error"},
        {"simple GIF", GifImage(), Loads<TGifGraphic>(), "Not a valid GIF file."},
        {"TIFF uncompressed", TiffStrip(1), Loads<TTIFFGraphic>(), "Invalid TIFF file."},
        {"TIFF PackBits", TiffStrip(32773), Loads<TTIFFGraphic>(), "Invalid TIFF file."},
        {"TIFF LZW", TiffStrip(5), Loads<TTIFFGraphic>(), "Invalid TIFF file."},
        {"TIFF Deflate", TiffStrip(8), Loads<TTIFFGraphic>(), "Invalid TIFF file."},
        {"portable pixmap P6", Text("P6\n15000 15000\n255\n"), Loads<TPPMGraphic>(), "PPM: Stream read error."},
        {"portable pixmap P3", Text("P3\n10000 10000\n9\n1 2 "), Loads<TPPMGraphic>(), "PPM: Stream read error."},
        {"portable bitmap P1", Text("P1\n40000 40000\n01"), Loads<TPPMGraphic>(), "PPM: Stream read error."},
        {"SGI verbatim", SgiVerbatim(), Loads<TSGIGraphic>(), "Stream read error"},
        {"SGI run-length", SgiSharedRows(), Loads<TSGIGraphic>(), "Stream read error"},
        {"Targa uncompressed", TargaHeader(2), Loads<TTargaGraphic>(), "Targa: invalid image"},
        {"Targa run-length", TargaHeader(10), Loads<TTargaGraphic>(), "Targa: invalid image"},
        {"Photoshop raw", PsdImage(false), Loads<TPSDGraphic>(), "Stream read error"},
        {"Photoshop PackBits", PsdImage(true), Loads<TPSDGraphic>(), "Stream read error"},
        {"RLA", RlaSharedRows(), Loads<TRLAGraphic>(), "Stream read error"},
        {"Autodesk", AutodeskHeader(), Loads<TAutodeskGraphic>(), "Stream read error"},
        {"JPEG", JpegHeader(), jpegLoad, jpegError.c_str()},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryStream s;
        s.WriteBuffer(c.File.data(), int64_t(c.File.size()));
        s.SetPosition(0);
        testsupport::ResetLargestAllocation();
        try {
            c.Load(s);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_LT(testsupport::LargestAllocation(), kSmallAllocation);
    }
}

} // namespace

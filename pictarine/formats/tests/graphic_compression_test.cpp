// The run-length and LZW decoders: the documented vectors, the LZW code
// widths and table rules on hand-built code streams, libtiff's own decode of
// real LZW and PackBits strips, and hostile input.
#include "formats/graphic_compression.h"
#include "formats/image_readers.h"

#include "reader_test_support.h"

#include "forms/exceptions.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

// Runs a decoder over In into an output of Want bytes filled with 0xEE; the
// output has guard bytes after it that must stay untouched.
Bytes Decode(TDecoder& D, const Bytes& In, int32_t Want, const uint8_t** End = nullptr)
{
    Bytes out(size_t(Want) + 16, 0xEE);
    std::unique_ptr<uint8_t[]> in(new uint8_t[In.size() + 1]); // exact-size copy for ASan
    std::copy(In.begin(), In.end(), in.get());
    const uint8_t* src = in.get();
    D.Decode(src, out.data(), int32_t(In.size()), Want);
    for (size_t i = size_t(Want); i < out.size(); ++i)
        EXPECT_EQ(out[i], 0xEE) << "written past the output at " << i;
    if (End)
        *End = reinterpret_cast<const uint8_t*>(src - in.get()); // consumed count as a pointer value
    out.resize(size_t(Want));
    return out;
}

struct Vector {
    const char* Name;
    std::unique_ptr<TDecoder> (*Make)();
    Bytes In;
    int32_t Want;
    Bytes Out; // the first bytes of the output; the rest stays 0xEE
};

template <class T>
std::unique_ptr<TDecoder> MakeDecoder()
{
    return std::make_unique<T>();
}

std::unique_ptr<TDecoder> MakeSGI2()
{
    auto d = std::make_unique<TSGIRLE>();
    d->SampleSize = 2;
    return d;
}

TEST(Decoders, DocumentedVectors)
{
    const Vector vectors[] = {
        {"PackBits run", MakeDecoder<TPackbitsRLE>, {0xFE, 0x41}, 3, {0x41, 0x41, 0x41}},
        {"PackBits literal", MakeDecoder<TPackbitsRLE>, {0x02, 0x41, 0x42, 0x43}, 3, {0x41, 0x42, 0x43}},
        {"PackBits no-op", MakeDecoder<TPackbitsRLE>, {0x80, 0x00, 0x41}, 2, {0x41, 0xEE}},
        {"PackBits run cut at the output", MakeDecoder<TPackbitsRLE>, {0x81, 0x41}, 4, {0x41, 0x41, 0x41, 0x41}},
        {"PackBits literal past the input", MakeDecoder<TPackbitsRLE>, {0x05, 0x41}, 3, {0x41, 0xEE, 0xEE}},
        {"PCX run", MakeDecoder<TPCXRLE>, {0xC3, 0x41}, 3, {0x41, 0x41, 0x41}},
        {"PCX empty run", MakeDecoder<TPCXRLE>, {0xC0, 0x41, 0x42}, 2, {0x42, 0xEE}},
        {"PCX plain byte", MakeDecoder<TPCXRLE>, {0x41}, 1, {0x41}},
        {"PCX run cut at the output", MakeDecoder<TPCXRLE>, {0xFF, 0x07}, 5, {7, 7, 7, 7, 7}},
        {"RLA run", MakeDecoder<TRLADecoder>, {0x02, 0x41}, 3, {0x41, 0x41, 0x41}},
        {"RLA literal", MakeDecoder<TRLADecoder>, {0xFD, 0x41, 0x42, 0x43}, 3, {0x41, 0x42, 0x43}},
        {"SGI copy and run", MakeDecoder<TSGIRLE>, {0x82, 1, 2, 0x03, 9, 0x00, 0x05, 7}, 6, {1, 2, 9, 9, 9, 0xEE}},
        {"SGI two-byte samples", MakeSGI2, {0x00, 0x82, 1, 0xA, 2, 0xB, 0x00, 0x02, 9, 0xC, 0, 0}, 5,
         {1, 2, 9, 9, 0xEE}},
        {"CUT row", MakeDecoder<TCUTRLE>, {0x07, 0x00, 0x83, 0x41, 0x02, 0x42, 0x43, 0x00, 0x99}, 5,
         {0x41, 0x41, 0x41, 0x42, 0x43}},
        {"CUT run cut at the output", MakeDecoder<TCUTRLE>, {0, 0, 0x85, 0x41, 0x00}, 2, {0x41, 0x41}},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.Name);
        auto d = v.Make();
        const Bytes out = Decode(*d, v.In, v.Want);
        for (size_t i = 0; i < v.Out.size(); ++i)
            EXPECT_EQ(out[i], v.Out[i]) << "byte " << i;
    }
}

TEST(Decoders, CutLeavesSourceAfterTheRowsZeroByte)
{
    const Bytes in{0x07, 0x00, 0x83, 0x41, 0x02, 0x42, 0x43, 0x00, 0x99};
    TCUTRLE d;
    uint8_t out[8];
    const uint8_t* src = in.data();
    d.Decode(src, out, int32_t(in.size()), 5);
    EXPECT_EQ(src - in.data(), 8);
    // A row shorter than its length field leaves Source at the end.
    const Bytes tiny{0x07};
    src = tiny.data();
    d.Decode(src, out, 1, 5);
    EXPECT_EQ(src - tiny.data(), 1);
}

TEST(Decoders, TargaPackets)
{
    struct Case {
        const char* Name;
        Bytes In;
        int PixelSize;
        int32_t Count;
        Bytes Out;
        int32_t Consumed;
    };
    const Case cases[] = {
        {"24-bit run", {0x81, 1, 2, 3}, 24, 6, {1, 2, 3, 1, 2, 3}, 4},
        {"8-bit literal", {0x02, 5, 6, 7}, 8, 3, {5, 6, 7}, 4},
        {"16-bit run then literal", {0x80, 1, 2, 0x00, 3, 4}, 16, 4, {1, 2, 3, 4}, 6},
        {"32-bit run cut at the output", {0x83, 1, 2, 3, 4}, 32, 6, {1, 2, 3, 4, 1, 2}, 5},
        {"literal past the input", {0x03, 1, 2, 3, 4}, 16, 8, {1, 2, 3, 4}, 5},
        {"unknown pixel size", {0x81, 1, 2, 3}, 12, 6, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<uint8_t[]> in(new uint8_t[c.In.size()]);
        std::copy(c.In.begin(), c.In.end(), in.get());
        Bytes out(size_t(c.Count) + 8, 0xEE);
        const int32_t consumed = DecodeTargaRLE(in.get(), int32_t(c.In.size()), out.data(), c.Count, c.PixelSize);
        EXPECT_EQ(consumed, c.Consumed);
        for (size_t i = 0; i < c.Out.size(); ++i)
            EXPECT_EQ(out[i], c.Out[i]) << "byte " << i;
        for (size_t i = size_t(c.Count); i < out.size(); ++i)
            EXPECT_EQ(out[i], 0xEE);
    }
}

// Rows decoded one call each with the packet carried between calls: a packet
// that crosses the end of a row goes on in the next one.
TEST(Decoders, TargaPacketsCarriedAcrossRows)
{
    struct Case {
        const char* Name;
        Bytes In;
        int PixelSize;
        int32_t RowBytes;
        Bytes Out;           // all rows one after another
        std::vector<int32_t> Consumed; // per row
    };
    const Case cases[] = {
        {"8-bit run over three rows", {0x87, 9}, 8, 3, {9, 9, 9, 9, 9, 9, 9, 9}, {2, 0, 0}},
        {"24-bit literal over two rows", {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 24, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE}, {7, 3}},
        {"16-bit run, then a literal, across a row", {0x81, 1, 2, 0x01, 3, 4, 5, 6}, 16, 6, {1, 2, 1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 0xEE, 0xEE}, {6, 2}},
        {"data end inside the carried literal", {0x03, 1, 2, 3}, 8, 2, {1, 2, 3, 0xEE}, {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<uint8_t[]> in(new uint8_t[c.In.size()]);
        std::copy(c.In.begin(), c.In.end(), in.get());
        Bytes out(c.Consumed.size() * size_t(c.RowBytes), 0xEE);
        TTargaPacket carry;
        int32_t at = 0;
        for (size_t row = 0; row < c.Consumed.size(); ++row) {
            const int32_t used = DecodeTargaRLE(in.get() + at, int32_t(c.In.size()) - at,
                                                out.data() + row * size_t(c.RowBytes), c.RowBytes, c.PixelSize, &carry);
            EXPECT_EQ(used, c.Consumed[row]) << "row " << row;
            at += used;
        }
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + long(c.Out.size())), c.Out);
    }
}

TEST(Decoders, DensestEncodings)
{
    // The most each decoder gives from a number of packed bytes, checked
    // against packets that reach it (or come within one packet of it).
    EXPECT_EQ(TPackbitsRLE::MaxOutput(2), 128u);   // 81 41: 128 bytes
    EXPECT_EQ(TPCXRLE::MaxOutput(2), 63u);         // FF 41: 63 bytes
    EXPECT_EQ(TRLADecoder::MaxOutput(2), 128u);    // 7F 41: 128 bytes
    TSGIRLE sgi;
    EXPECT_EQ(sgi.MaxOutput(2), 127u);             // 7F 41: 127 samples
    sgi.SampleSize = 2;
    EXPECT_EQ(sgi.MaxOutput(4), 127u);             // 00 7F 41 00
    EXPECT_EQ(TCUTRLE::MaxRowsOutput(4, 1), 128u); // length, FF 41: 127 bytes
    EXPECT_EQ(TCUTRLE::MaxRowsOutput(3, 2), 0u);   // two rows need two lengths
    EXPECT_EQ(TargaRLEMaxOutput(2, 8), 128u);      // FF 41: 128 pixels
    EXPECT_EQ(TargaRLEMaxOutput(4, 24), 384u);     // FF b g r: 128 pixels
    EXPECT_EQ(TargaRLEMaxOutput(4, 12), 0u);       // no such pixel size
    // LZW: 9-bit codes, the k-th after a clear at most k bytes long.
    EXPECT_EQ(TTIFFLZW::MaxOutput(9), 36u);        // 8 codes: 1 + 2 + ... + 8
    EXPECT_EQ(LZWMaxOutput(uint64_t(1) << 20, 9), (uint64_t(8) << 20) / 9 * 4096);
    TGifLZW gif;
    gif.InitialCodeSize = 2;
    EXPECT_EQ(gif.MaxOutput(3), 36u);              // 8 three-bit codes
}

// ---------------------------------------------------------------- LZW streams

// Packs codes most significant bit first (TIFF) or least significant first (GIF).
class BitWriter {
public:
    explicit BitWriter(bool MsbFirst) : FMsb(MsbFirst) {}
    void Put(uint32_t Code, int Width)
    {
        for (int i = 0; i < Width; ++i) {
            const int bit = FMsb ? (Code >> (Width - 1 - i)) & 1 : (Code >> i) & 1;
            if (FBits % 8 == 0)
                FBytes.push_back(0);
            if (bit)
                FBytes.back() |= FMsb ? uint8_t(0x80 >> (FBits % 8)) : uint8_t(1 << (FBits % 8));
            ++FBits;
        }
    }
    const Bytes& Get() const { return FBytes; }

private:
    bool FMsb;
    Bytes FBytes;
    int FBits = 0;
};

TEST(TiffLZW, KwKwKRepeatsThePreviousStringAndItsFirstByte)
{
    BitWriter w(true);
    for (uint32_t c : {256u, 65u, 258u, 257u})
        w.Put(c, 9);
    TTIFFLZW d;
    EXPECT_EQ(Decode(d, w.Get(), 3), (Bytes{65, 65, 65}));
}

TEST(TiffLZW, CodesWidenAfterEntries510_1022_2046)
{
    // Each literal after the first enters one string; after entry E the next
    // code is one bit wider. The stream's last code is the entry 258 ("0 1").
    for (uint32_t lastEntry : {510u, 1022u, 2046u}) {
        SCOPED_TRACE(lastEntry);
        BitWriter w(true);
        w.Put(256, 9);
        int width = 9;
        Bytes expected;
        uint32_t next = 258;
        for (uint32_t i = 0;; ++i) {
            const uint32_t lit = i % 251;
            w.Put(lit, width);
            expected.push_back(uint8_t(lit));
            if (i > 0) {
                const uint32_t created = next++;
                if (next == 511 || next == 1023 || next == 2047)
                    ++width;
                if (created == lastEntry)
                    break;
            }
        }
        ASSERT_EQ(width, lastEntry == 510 ? 10 : lastEntry == 1022 ? 11 : 12);
        w.Put(258, width);
        expected.push_back(0);
        expected.push_back(1);
        w.Put(257, width);
        TTIFFLZW d;
        EXPECT_EQ(Decode(d, w.Get(), int32_t(expected.size())), expected);
    }
}

TEST(TiffLZW, InvalidCodesRaise)
{
    const std::vector<std::vector<uint32_t>> streams = {
        {256, 300},          // beyond the table right after a clear
        {256, 65, 300},      // beyond FreeCode
        {256, 258},          // a string code as the first code
    };
    for (const auto& codes : streams) {
        BitWriter w(true);
        for (uint32_t c : codes)
            w.Put(c, 9);
        TTIFFLZW d;
        try {
            Decode(d, w.Get(), 16);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "TIF LZW: invalid opcode.");
        }
    }
}

TEST(GifLZW, SmallCodeSize)
{
    BitWriter w(false);
    for (uint32_t c : {4u, 1u, 2u, 6u, 5u})
        w.Put(c, 3);
    TGifLZW d;
    d.InitialCodeSize = 2;
    EXPECT_EQ(Decode(d, w.Get(), 4), (Bytes{1, 2, 1, 2}));
}

TEST(GifLZW, CodesWidenAfterEntry511)
{
    BitWriter w(false);
    w.Put(256, 9);
    int width = 9;
    Bytes expected;
    uint32_t next = 258;
    for (uint32_t i = 0;; ++i) {
        w.Put(i % 200, width);
        expected.push_back(uint8_t(i % 200));
        if (i > 0) {
            if (next == 511)
                ++width;
            ++next;
        }
        if (next == 512)
            break;
    }
    ASSERT_EQ(width, 10);
    w.Put(258, width);
    expected.push_back(0);
    expected.push_back(1);
    TGifLZW d;
    EXPECT_EQ(Decode(d, w.Get(), int32_t(expected.size())), expected);
}

TEST(GifLZW, FullTableRepeatingTheLastCodeEnds)
{
    // Fill the table with the literals 0, 1, 2, ... (byte i mod 256): entry
    // 258 + k holds the pair (k, k + 1) mod 256, so the last entry, 4095, is
    // (253, 254). Then send 4095 over and over without a clear: a full table
    // takes no more entries, and every 4095 repeats that pair. ImageMagick and
    // Pillow decode the same stream, wrapped in a GIF, to the same bytes.
    BitWriter w(false);
    w.Put(256, 9);
    int width = 9;
    uint32_t next = 258;
    Bytes expected;
    for (uint32_t i = 0; next < 4096; ++i) {
        w.Put(i % 256, width);
        expected.push_back(uint8_t(i % 256));
        if (i > 0) {
            if (next == 511 || next == 1023 || next == 2047)
                ++width;
            ++next;
        }
    }
    ASSERT_EQ(expected.size(), 3839u);
    for (int i = 0; i < 50; ++i) {
        w.Put(4095, 12);
        expected.push_back(253);
        expected.push_back(254);
    }
    TGifLZW d;
    Bytes out = Decode(d, w.Get(), 1 << 16);
    // The input ends after the last code: the rest of the output is untouched.
    expected.resize(size_t(1) << 16, 0xEE);
    EXPECT_EQ(out, expected);
}

TEST(GifLZW, CodeSizeOutsideTheTableRaises)
{
    for (uint8_t size : {uint8_t(0), uint8_t(12), uint8_t(40)}) {
        TGifLZW d;
        d.InitialCodeSize = size;
        EXPECT_THROW(Decode(d, {0x00, 0x01}, 4), Exception);
    }
}

// ---------------------------------------------------------------- real strips

// Our decode of every raw strip of a file equals libtiff's decode.
void CompareStrips(const std::string& File, TDecoder& D)
{
    SCOPED_TRACE(File);
    TIFF* t = TIFFOpen(reader_test::OracleFile(File).c_str(), "r");
    ASSERT_NE(t, nullptr);
    uint32_t width = 0;
    uint16_t spp = 1;
    uint16_t predictor = 1;
    TIFFGetFieldDefaulted(t, TIFFTAG_PREDICTOR, &predictor);
    const bool Predictor = predictor == 2;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    const tmsize_t line = TIFFScanlineSize(t);
    for (uint32_t s = 0; s < TIFFNumberOfStrips(t); ++s) {
        Bytes raw(size_t(TIFFRawStripSize(t, s)));
        EXPECT_GT(TIFFReadRawStrip(t, s, raw.data(), tmsize_t(raw.size())), 0);
        Bytes want(size_t(TIFFStripSize(t)));
        const tmsize_t got = TIFFReadEncodedStrip(t, s, want.data(), tmsize_t(want.size()));
        EXPECT_GT(got, 0);
        want.resize(size_t(got));
        Bytes mine = Decode(D, raw, int32_t(want.size()));
        if (Predictor)
            for (size_t row = 0; row + size_t(line) <= mine.size(); row += size_t(line))
                ApplyHorizontalPredictor(mine.data() + row, int32_t(width) - 1, spp);
        if (mine != want) {
            ADD_FAILURE() << "strip " << s << " differs";
            break;
        }
    }
    TIFFClose(t);
}

TEST(TiffLZW, RealStripsDecodeLikeLibtiff)
{
    for (const char* f : {"rgb_lzw.tif", "rgb_lzw_msb.tif", "rgb_lzw_pred.tif", "pal8.tif", "cmyk.tif", "big_lzw.tif"}) {
        TTIFFLZW d;
        CompareStrips(f, d);
    }
}

TEST(PackBits, RealStripsDecodeLikeLibtiff)
{
    for (const char* f : {"rgb_packbits.tif", "rgb_packbits_r5.tif", "grey8_msb.tif"}) {
        TPackbitsRLE d;
        CompareStrips(f, d);
    }
}

// ---------------------------------------------------------------- hostile input

TEST(Decoders, RandomAndTruncatedInputStaysInBounds)
{
    std::mt19937 rng(1234);
    std::vector<std::unique_ptr<TDecoder>> decoders;
    decoders.push_back(std::make_unique<TTIFFLZW>());
    decoders.push_back(std::make_unique<TGifLZW>());
    decoders.push_back(std::make_unique<TPackbitsRLE>());
    decoders.push_back(std::make_unique<TPCXRLE>());
    decoders.push_back(std::make_unique<TSGIRLE>());
    decoders.push_back(MakeSGI2());
    decoders.push_back(std::make_unique<TCUTRLE>());
    decoders.push_back(std::make_unique<TRLADecoder>());
    for (int round = 0; round < 300; ++round) {
        Bytes in(rng() % 300);
        for (auto& b : in)
            b = uint8_t(rng());
        if (!in.empty() && round % 2)
            in[0] = 0x80; // a TIFF LZW clear code to start with
        const int32_t want = int32_t(rng() % 500);
        for (auto& d : decoders) {
            try {
                Decode(*d, in, want);
            } catch (const Exception&) {
            }
        }
        Bytes out(size_t(want) + 8, 0xEE);
        DecodeTargaRLE(in.data(), int32_t(in.size()), out.data(), want, 24);
        for (size_t i = size_t(want); i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xEE);
    }
}

} // namespace

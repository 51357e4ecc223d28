// A load cancelled from another thread while it runs stops the way its
// format says: "Cancelled" from BMP, TIFF, TGA and PCX, no text from JPEG,
// PNG and GIF; the image keeps what it held.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/byte_stream.h"
#include "codec_bytes.h"
#include "imagelib/raster_image.h"
#include "test_bytes.h"
#include "test_images.h"

namespace {

using codecbytes::Bytes;

// A memory stream that, when a read first reaches byte `gate`, tells the
// test and waits until the test lets it go on: the decoder is then known to
// be inside the file's data, with the rest still to read.
class GateStream : public CMemoryStream {
public:
    GateStream(Bytes& bytes, size_t gateAt)
        : CMemoryStream(bytes.data(), static_cast<DWORD>(bytes.size())), gate(gateAt)
    {
    }

    size_t Read(void* buffer, size_t size, size_t count) override
    {
        Pass(size * count);
        return CMemoryStream::Read(buffer, size, count);
    }
    long GetC() override
    {
        Pass(1);
        return CMemoryStream::GetC();
    }

    // False when the decoder finished without reading that far.
    bool WaitUntilReached(const bool& finished)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return reached || finished; });
        return reached;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    void Finished(bool& finished)
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        changed.notify_all();
    }

private:
    void Pass(size_t bytes)
    {
        if (passed || static_cast<size_t>(position) + bytes <= gate)
            return;
        passed = true;
        std::unique_lock<std::mutex> lock(mutex);
        reached = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
    }

    size_t gate;
    bool passed = false; // read by the decoding thread only
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    bool released = false;
};

// An 8-bit run-length BMP: every row one run per 50 pixels and an end of line.
Bytes RleBmp(long width, long height)
{
    using namespace testbytes;
    Bytes data;
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; x += 50) {
            data.push_back(static_cast<BYTE>(width - x < 50 ? width - x : 50));
            data.push_back(static_cast<BYTE>((x + y) & 0xFF));
        }
        data.push_back(0);
        data.push_back(0);
    }
    data.push_back(0);
    data.push_back(1);
    Bytes file = {'B', 'M'};
    const unsigned long offBits = 14 + 40 + 256 * 4;
    Put32(file, offBits + data.size());
    Put32(file, 0);
    Put32(file, offBits);
    const Bytes info = InfoHeader(width, height, 8, 1, 256);
    file.insert(file.end(), info.begin(), info.end());
    for (int i = 0; i < 256; ++i) {
        const BYTE entry[4] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
        file.insert(file.end(), entry, entry + 4);
    }
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

struct CancelCase {
    const char* name;
    DWORD type;
    long bpp;
    const char* text; // the load's last error once cancelled
};

TEST(Cancel, ALoadCancelledFromAnotherThreadStops)
{
    const CancelCase cases[] = {
        {"BMP, run-length", RASTER_FORMAT_BMP, 8, "Cancelled"},
        {"GIF", RASTER_FORMAT_GIF, 8, ""},
        {"JPEG", RASTER_FORMAT_JPEG, 24, ""},
        {"PNG", RASTER_FORMAT_PNG, 24, ""},
        {"TIFF, colour", RASTER_FORMAT_TIFF, 24, "Cancelled"},
        {"TIFF, palette", RASTER_FORMAT_TIFF, 8, "Cancelled"},
        {"TGA", RASTER_FORMAT_TGA, 24, "Cancelled"},
        {"PCX", RASTER_FORMAT_PCX, 24, "Cancelled"},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file;
        if (c.type == RASTER_FORMAT_BMP) {
            file = RleBmp(400, 300);
        } else {
            CRasterImage source(400, 300, c.bpp, 0);
            FillPattern(source);
            file = codecbytes::EncodeToBytes(source, c.type);
        }
        ASSERT_FALSE(file.empty());

        // Uncancelled, the same file loads.
        CRasterImage whole;
        ASSERT_TRUE(codecbytes::DecodePadded(whole, file, c.type)) << whole.GetLastError();

        CRasterImage image(3, 2, 24, 0); // what the image held before the load
        GateStream stream(file, file.size() / 2);
        bool finished = false;
        bool loaded = true;
        std::thread loader([&] {
            loaded = image.Decode(&stream, c.type);
            stream.Finished(finished);
        });
        const bool reached = stream.WaitUntilReached(finished);
        image.SetEscape(1);
        stream.Release();
        loader.join();
        ASSERT_TRUE(reached) << "the load never read half its file";
        EXPECT_FALSE(loaded);
        EXPECT_STREQ(image.GetLastError(), c.text);
        EXPECT_EQ(image.GetWidth(), 3u); // the image keeps what it held
        EXPECT_EQ(image.GetEscape(), 1);
    }
}

} // namespace

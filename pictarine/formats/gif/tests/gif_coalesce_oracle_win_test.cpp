// The painter's frames against ImageMagick's -coalesce and gifsicle -U, for
// animations of opaque frames that keep or restore what was below.
#include "gif/gif_painter_win.h"
#include "gif/gif_picture.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"

#include "testsupport/files.h"
#include "testsupport/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::Utf8Path;

namespace {

const std::string kDir = GIF_COALESCE_ORACLE_DIR;

// Time that passes only as the painter waits: no test waits for real.
class InstantClock : public TGifPainterClock {
public:
    uint32_t T = 0;
    uint32_t Now() override { return T; }
    // Adds the requested wait to T at once and then polls the event with a zero timeout, so it
    // reports true only for an event that is already signalled. A negative Ms counts as zero; cast
    // to unsigned it would wrap and move T backwards.
    bool WaitEvent(HANDLE Event, const TGifPainterWait& Wait) override
    {
        T += uint32_t(std::max(Wait.Ms, 0));
        return WaitForSingleObject(Event, 0) == WAIT_OBJECT_0;
    }
    void Sleep(int32_t Ms) override { T += uint32_t(Ms); }
};

// Tightly packed RGB, top row first. GDI may still hold batched drawing calls, so they are flushed
// before the bits are read directly. Going through ScanLine row by row leaves out the padding of
// 24-bit rows, and the swapped indices turn the stored BGR into RGB.
std::vector<uint8_t> Rgb(TBitmap& B)
{
    GdiFlush();
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < B.Height(); ++y) {
        const auto* row = static_cast<const uint8_t*>(B.ScanLine(y));
        for (int32_t x = 0; x < B.Width(); ++x)
            out.insert(out.end(), {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]});
    }
    return out;
}

TEST(GifCoalesceOracle, PainterFramesEqualWhatImageMagickAndGifsicleCompose)
{
    InstantClock clock;
    SetGifPainterClock(&clock);
    for (const char* name : {"kept", "restored"}) {
        SCOPED_TRACE(name);
        TGifPicture p;
        p.LoadFromFile(kDir + "/" + name + ".gif");
        TBitmap target;
        target.SetPixelFormat(pf24bit);
        target.SetSize(p.Width(), p.Height());
        std::vector<std::vector<uint8_t>> shown;
        // The frames are painted over one another on the same target, so its pixels must be copied
        // as each one is finished.
        p.OnPaintFrameDone = [&](TObject*) { shown.push_back(Rgb(target)); };
        TGifPainter* ref = nullptr;
        p.CreatePainter(&ref, *target.Canvas(), goAnimate | goTransparent, TRect{0, 0, p.Width(), p.Height()});
        // Follows the call directly, so the painting of every frame has to happen inside
        // CreatePainter. The count also keeps i a valid frame number in names such as
        // kept.im-0.rgb.
        ASSERT_EQ(int32_t(shown.size()), p.Images()->Count());
        for (size_t i = 0; i < shown.size(); ++i) {
            for (const char* tool : {"im", "gs"}) {
                const std::string oracle = kDir + "/" + name + "." + tool + "-" + std::to_string(i) + ".rgb";
                ASSERT_TRUE(FileExists(Utf8Path(oracle))) << oracle;
                EXPECT_EQ(shown[i], ReadFile(Utf8Path(oracle))) << "frame " << i << " against " << tool;
            }
        }
    }
    SetGifPainterClock(nullptr);
}

} // namespace

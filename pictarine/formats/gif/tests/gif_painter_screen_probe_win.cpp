// The Windows side of the painter's screenshot test: a form that a threaded
// painter paints, stopped from its own OnPaintFrameDone at frame 3. It writes
// what frame 3 must look like (by a compositor written here) and where the
// form's client area is on the screen, then keeps the form up, without
// touching it, until the test has taken its screenshot.
//
//     gif_painter_screen_probe OUTDIR
//     OUTDIR/expected.rgb   120 x 80, red, green, blue bytes
//     OUTDIR/ready          "X Y" of the client area's top-left corner
//     OUTDIR/done           written by the test; the probe then ends
#include "gif/gif_painter_win.h"
#include "gif/gif_picture.h"

#include "gif_file_builder.h"

#include "forms/application_win.h"
#include "forms/canvas_win.h"
#include "forms/form_win.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kW = 120, kH = 80, kSide = 40;
constexpr int kDisposals[] = {1, 2, 3, 0, 1, 2};
constexpr uint32_t kFormRgb = 0x4080C0;

// Entry i of the builder's tables is (i, 255 - i, 3i); index 2 is transparent.
uint32_t Entry(int i)
{
    return uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(3 * i);
}

struct Placed {
    int X, Y;
};
Placed Place(int I) { return {I * 15 % (kW - kSide), I * 10 % (kH - kSide)}; }
int Value(int I, int X, int Y) { return (X / 5 + Y / 5 + I) % 4; }

std::vector<uint8_t> Animation()
{
    gif_test::GifBytes g;
    g.Header(kW, kH);
    for (int i = 0; i < int(std::size(kDisposals)); ++i) {
        std::vector<uint8_t> px;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                px.push_back(uint8_t(Value(i, x, y)));
        g.Gce(uint8_t(kDisposals[i] << 2 | 1), 2, 2).Frame(uint16_t(Place(i).X), uint16_t(Place(i).Y), kSide, kSide, px);
    }
    return g.Trailer().B;
}

// The screen after frame Last: transparent pixels leave what is below,
// disposal 2 gives the frame's area back to what lay below the animation
// (painted with transparency), 3 the picture from before the frame.
std::vector<uint32_t> Compose(int Last)
{
    std::vector<uint32_t> screen(kW * kH, kFormRgb);
    for (int i = 0; i <= Last; ++i) {
        const std::vector<uint32_t> before = screen;
        const Placed p = Place(i);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (Value(i, x, y) != 2)
                    screen[size_t((p.Y + y) * kW + p.X + x)] = Entry(Value(i, x, y));
        if (i == Last)
            break;
        if (kDisposals[i] == 2) {
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    screen[size_t((p.Y + y) * kW + p.X + x)] = kFormRgb;
        } else if (kDisposals[i] == 3) {
            screen = before;
        }
    }
    return screen;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: gif_painter_screen_probe OUTDIR\n");
        return 2;
    }
    const std::string out = argv[1];
    Application->Initialize();
    auto* form = new TForm(Application);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetColor(TColor((kFormRgb & 0xFF) << 16 | (kFormRgb & 0xFF00) | kFormRgb >> 16));
    form->SetBounds(60, 50, kW + 40, kH + 40);
    form->Show();
    form->Update();
    Application->ProcessMessages();

    TGifPicture picture;
    {
        const std::vector<uint8_t> bytes = Animation();
        TMemoryStream s;
        s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
        s.SetPosition(0);
        picture.LoadFromStream(s);
    }
    picture.PaintOptions = goAsync | goAnimate | goLoop | goLoopContinously | goTransparent | goDirectDraw;
    int stoppedAt = -1;
    picture.OnPaintFrameDone = [&](TObject* Sender) {
        auto* painter = static_cast<TGifPainter*>(Sender);
        if (painter->CurrentFrame() == 3) {
            stoppedAt = 3;
            picture.StopDrawPainter();
        }
    };
    picture.Draw(*form->Canvas(), TRect{0, 0, kW, kH});
    const DWORD start = GetTickCount();
    for (;;) {
        const int n = picture.Painters()->LockList()->Count();
        picture.Painters()->UnlockList();
        if (n == 0 || GetTickCount() - start > 20000)
            break;
        HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        WaitServingMessages(never, 5);
        CloseHandle(never);
    }
    GdiFlush();
    if (stoppedAt != 3) {
        std::fprintf(stderr, "the painter did not stop at frame 3\n");
        return 1;
    }

    const std::vector<uint32_t> expected = Compose(3);
    {
        std::ofstream f(out + "\\expected.rgb", std::ios::binary);
        for (uint32_t px : expected) {
            const char rgb[3] = {char(px >> 16), char(px >> 8), char(px)};
            f.write(rgb, 3);
        }
    }
    const TPoint origin = form->ClientToScreen(TPoint{0, 0});
    {
        std::ofstream f(out + "\\ready.tmp");
        f << origin.X << " " << origin.Y << "\n";
    }
    MoveFileA((out + "\\ready.tmp").c_str(), (out + "\\ready").c_str());
    // Nothing may repaint the form now: wait for the test without messages.
    for (int i = 0; i < 600; ++i) {
        if (GetFileAttributesA((out + "\\done").c_str()) != INVALID_FILE_ATTRIBUTES)
            break;
        Sleep(100);
    }
    return 0;
}

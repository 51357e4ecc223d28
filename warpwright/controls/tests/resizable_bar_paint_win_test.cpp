// What the sizing bars paint in their non-client area, probed pixel by pixel
// from the window: the gradient caption's two ends and its 64 bands, the
// title turned up the band, the close button's box in its three states, and
// the gripper's lines.
#include "bar_harness_win.h"

#include <testsupport/pnm.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

namespace {

// A window's pixels, non-client area included, as it shows after a full repaint.
class WindowPixels {
public:
    // Takes a copy at construction: later changes to the window do not show in it, so the tests
    // build a new object for each state they look at.
    explicit WindowPixels(CWnd& wnd)
    {
        // RDW_FRAME together with RDW_INVALIDATE has the non-client area painted too, and
        // RDW_UPDATENOW finishes the painting before the call returns, so the copy below sees the
        // new state.
        wnd.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CRect r = ScreenRect(wnd);
        width = r.Width();
        height = r.Height();
        BITMAPINFO info{};
        // The negative height puts the top row first, so a pixel is found at y * width + x. At 32
        // bits a pixel the rows need no padding.
        info.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC memory = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        // The window DC has its origin at the window's outer corner and includes the frame, unlike
        // a client DC.
        HDC window = ::GetWindowDC(wnd.m_hWnd);
        ::BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY);
        ::ReleaseDC(wnd.m_hWnd, window);
        ::GdiFlush();
        // GDI may batch its drawing, so the bits are read only after the flush. They lie in memory
        // as blue, green, red and a spare byte, which RGB below puts into COLORREF order.
        const auto* p = static_cast<const uint8_t*>(bits);
        pixels.resize((size_t)width * height);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = RGB(p[i * 4 + 2], p[i * 4 + 1], p[i * 4]);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::DeleteObject(bitmap);
    }
    COLORREF At(int x, int y) const
    {
        // No painted colour equals CLR_INVALID, so a probe outside the window fails a test for
        // equality, while one for a different colour passes.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return CLR_INVALID;
        return pixels[(size_t)y * width + x];
    }
    // Written for a look when BARS_SCREENSHOT names a folder.
    void Save(const char* name) const
    {
        const char* folder = std::getenv("BARS_SCREENSHOT");
        if (folder == nullptr)
            return;
        testsupport::Pnm image;
        image.Width = width;
        image.Height = height;
        image.Channels = 3;
        // The picture has 3 bytes a pixel in red, green, blue order with no spare byte, so the
        // pixels are unpacked one channel at a time.
        image.Px.resize((size_t)width * height * 3);
        for (size_t i = 0; i < pixels.size(); ++i) {
            image.Px[i * 3] = GetRValue(pixels[i]);
            image.Px[i * 3 + 1] = GetGValue(pixels[i]);
            image.Px[i * 3 + 2] = GetBValue(pixels[i]);
        }
        std::vector<uint8_t> bytes = testsupport::EncodePnm(image);
        std::ofstream(std::string(folder) + "\\" + name + ".ppm", std::ios::binary)
            .write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    int width = 0, height = 0;

private:
    std::vector<COLORREF> pixels;
};

// The client rectangle in window coordinates.
CRect ClientInWindow(CWnd& wnd)
{
    CRect client = ClientScreenRect(wnd);
    CRect window = ScreenRect(wnd);
    // Taking away the window's origin gives the coordinates that WindowPixels::At uses, so
    // rectangles and pixels can be compared directly.
    client.OffsetRect(-window.left, -window.top);
    return client;
}

// Fixes the system settings that decide how a bar looks, so the expected colours do not depend on
// the desktop. Each test makes its own frame, which TearDown destroys before the caption colours
// are put back.
class BarPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BarsApp();
        SetDragFullWindows(true);
        SetGradientCaptions(true);
        face = ::GetSysColor(COLOR_BTNFACE);
        highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        shadow = ::GetSysColor(COLOR_BTNSHADOW);
        // The probes tell face, highlight and shadow apart by colour alone, so a scheme in which
        // two of them match could not be tested.
        ASSERT_NE(face, highlight);
        ASSERT_NE(face, shadow);
        ASSERT_NE(highlight, shadow);
        // Away from every bar: nothing is hot.
        ::SetCursorPos(5, 1000);
        // Caption colours far enough apart for 64 distinct steps.
        for (int i = 0; i < 4; ++i)
            savedColours[i] = ::GetSysColor(kCaptionElements[i]);
        ::SetSysColors(4, kCaptionElements, kCaptionColours);
    }
    void TearDown() override
    {
        DestroyFrame(frame);
        frame = nullptr;
        // One test turns gradients off, and this turns them on again even if that test stopped
        // early.
        SetGradientCaptions(true);
        ::SetSysColors(4, kCaptionElements, savedColours);
    }
    // Matched by position with the colours below: each caption colour is followed by the colour
    // its gradient ends in.
    static constexpr INT kCaptionElements[4] = { COLOR_ACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION,
                                                 COLOR_INACTIVECAPTION, COLOR_GRADIENTINACTIVECAPTION };
    // The inactive pair runs from grey 96 to 224, which is 128 levels over 63 steps, about 2 a
    // step. That is enough for 64 different colours.
    static constexpr COLORREF kCaptionColours[4] = { RGB(10, 36, 106), RGB(166, 202, 240), RGB(96, 96, 96),
                                                     RGB(224, 224, 224) };
    COLORREF savedColours[4] = {};
    HarnessFrame* frame = nullptr;
    COLORREF face = 0, highlight = 0, shadow = 0;
};

TEST_F(BarPaintTest, VerticalCaptionRunsFromTheCaptionColourUpToTheGradientColourIn64Steps)
{
    frame = MakeFrame({ { BarSetup::Caption, AFX_IDW_DOCKBAR_BOTTOM, { 200, 180 }, "" } });
    ASSERT_NE(frame, nullptr);
    CaptionBar& bar = frame->Caption(0);
    // An active bar would use the other pair of colours.
    ASSERT_FALSE(bar.active);
    const COLORREF from = ::GetSysColor(COLOR_INACTIVECAPTION), to = ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION);
    ASSERT_NE(from, to);
    WindowPixels pixels(bar);
    pixels.Save("vertical_caption");
    CRect client = ClientInWindow(bar);
    CRect box = bar.CloseBox();
    // The band: under the close button, 3 pixels after it, down to the client's bottom.
    const int x = box.left + 5, top = box.bottom + 3, bottom = client.bottom;
    // With fewer than 64 pixels there could not be 64 bands, and the counts below would fail for
    // the wrong reason.
    ASSERT_GE(bottom - top, 64);
    // The gradient starts at the bottom. The client's bottom is exclusive, so bottom - 1 is the
    // band's last row and bottom itself already shows the face colour.
    EXPECT_EQ(pixels.At(x, bottom - 1), from);
    EXPECT_EQ(pixels.At(x, top), to);
    EXPECT_EQ(pixels.At(x, top - 1), face);
    EXPECT_EQ(pixels.At(x, bottom), face);
    std::set<COLORREF> colours;
    // The set counts different colours and this list counts changes of colour. Both being 64
    // proves that no colour comes back after another has followed it.
    std::vector<COLORREF> runs;
    for (int y = bottom - 1; y >= top; --y) {
        COLORREF c = pixels.At(x, y);
        colours.insert(c);
        if (runs.empty() || runs.back() != c)
            runs.push_back(c);
        // Across the band, 11 pixels wide, one colour.
        EXPECT_EQ(pixels.At(box.left, y), c) << y;
        EXPECT_EQ(pixels.At(box.right - 1, y), c) << y;
        // One pixel to either side of the band must differ, which fixes its width at exactly the
        // button's.
        EXPECT_NE(pixels.At(box.left - 1, y), c) << y;
        EXPECT_NE(pixels.At(box.right, y), c) << y;
    }
    EXPECT_EQ(colours.size(), 64u);
    EXPECT_EQ(runs.size(), 64u);   // each colour in one band
}

TEST_F(BarPaintTest, HorizontalCaptionRunsLeftToRightAndPlainWithoutGradients)
{
    // Docked at the left, the bar has its caption lying across the top, so the gradient runs along
    // x.
    frame = MakeFrame({ { BarSetup::Caption, AFX_IDW_DOCKBAR_LEFT, { 180, 200 }, "" } });
    ASSERT_NE(frame, nullptr);
    CaptionBar& bar = frame->Caption(0);
    const COLORREF from = ::GetSysColor(COLOR_INACTIVECAPTION), to = ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION);
    CRect client = ClientInWindow(bar);
    CRect box = bar.CloseBox();
    // The band: from the client's left to 3 pixels before the close button.
    const int y = box.top + 5, left = client.left, right = box.left - 3;
    ASSERT_GE(right - left, 64);
    {
        WindowPixels pixels(bar);
        pixels.Save("horizontal_caption");
        EXPECT_EQ(pixels.At(left, y), from);
        EXPECT_EQ(pixels.At(right - 1, y), to);
        EXPECT_EQ(pixels.At(right, y), face);
        std::set<COLORREF> colours;
        for (int x = left; x < right; ++x)
            colours.insert(pixels.At(x, y));
        EXPECT_EQ(colours.size(), 64u);
        // The band is as high as the button: its first and last rows show the colour, and the row
        // below shows the face.
        EXPECT_EQ(pixels.At(left, box.top), from);
        EXPECT_EQ(pixels.At(left, box.bottom - 1), from);
        EXPECT_EQ(pixels.At(left, box.bottom), face);
    }
    // Without gradient captions: the caption colour alone.
    SetGradientCaptions(false);
    // Built only after the setting changed, because its constructor does the repaint that picks up
    // the plain caption.
    WindowPixels plain(bar);
    // Stops at the first wrong pixel instead of reporting each one along the band.
    for (int x = left; x < right; ++x)
        ASSERT_EQ(plain.At(x, y), from) << x;
}

TEST_F(BarPaintTest, TitleIsWrittenUpTheVerticalBandInsideIt)
{
    frame = MakeFrame({ { BarSetup::Caption, AFX_IDW_DOCKBAR_BOTTOM, { 200, 180 }, "" } });
    ASSERT_NE(frame, nullptr);
    CaptionBar& bar = frame->Caption(0);
    // Taken while the title is still empty. Comparing it with a second copy leaves just the pixels
    // the text changed, whatever gradient lies behind them.
    WindowPixels without(bar);
    bar.SetWindowText("Caption title");
    WindowPixels with(bar);
    with.Save("caption_title");
    CRect client = ClientInWindow(bar);
    CRect box = bar.CloseBox();
    CRect band(box.left, box.bottom + 3, box.right, client.bottom);
    CRect ink;   // where the title changed the pixels
    int changed = 0, outside = 0;
    for (int y = 0; y < with.height; ++y) {
        for (int x = 0; x < with.width; ++x) {
            if (with.At(x, y) == without.At(x, y))
                continue;
            // A changed pixel outside the band means the text was not clipped to it. Such pixels
            // are counted separately so they do not stretch the ink rectangle.
            if (!band.PtInRect(CPoint(x, y))) {
                ++outside;
                continue;
            }
            ++changed;
            // The first changed pixel sets the rectangle. Growing it from the empty one at (0, 0)
            // would pin its left and top at 0.
            if (ink.IsRectEmpty())
                ink = CRect(x, y, x + 1, y + 1);
            ink.left = std::min<LONG>(ink.left, x);
            ink.top = std::min<LONG>(ink.top, y);
            ink.right = std::max<LONG>(ink.right, x + 1);
            ink.bottom = std::max<LONG>(ink.bottom, y + 1);
        }
    }
    EXPECT_GT(changed, 20);
    EXPECT_EQ(outside, 0);
    // Turned by 90 degrees: the line of text runs up the band.
    EXPECT_GT(ink.Height(), 2 * ink.Width());
    EXPECT_GT(ink.bottom, band.bottom - 12);   // it starts at the band's bottom
}

TEST_F(BarPaintTest, CloseButtonBoxFlatRaisedAndSunken)
{
    frame = MakeFrame({ { BarSetup::Caption, AFX_IDW_DOCKBAR_BOTTOM, { 200, 120 }, "Close" } });
    ASSERT_NE(frame, nullptr);
    CaptionBar& bar = frame->Caption(0);
    CRect box = bar.CloseBox();
    EXPECT_EQ(box.Size(), CSize(11, 11));
    CRect window = ScreenRect(bar);
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);

    // At rest: no border; the cross in the button text colour inside the box only.
    WindowPixels rest(bar);
    rest.Save("close_button");
    EXPECT_EQ(rest.At(box.left, box.top + 5), face);
    EXPECT_EQ(rest.At(box.right - 1, box.top + 5), face);
    int ink = 0;
    // Each comparison adds 1 when true, so this counts the pixels of the cross.
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            ink += rest.At(x, y) == text;
    EXPECT_GE(ink, 8);
    // Looks just above and below the box, and 2 pixels past each side, for any part of the cross
    // that has spilled out.
    for (int x = box.left - 2; x < box.right + 2; ++x) {
        EXPECT_NE(rest.At(x, box.top - 1), text);
        EXPECT_NE(rest.At(x, box.bottom + 1), text);
    }

    // Hovered, button up: raised. The idle update reads the pointer.
    BYTE keys[256];
    ASSERT_TRUE(::GetKeyboardState(keys));
    // The thread's key table is changed instead of pressing a real button, so no click reaches the
    // window. The high bit, 0x80, means held down.
    keys[VK_LBUTTON] = 0;
    ::SetKeyboardState(keys);
    // The box is in window coordinates and the pointer in screen coordinates, so the window's
    // corner is added. 5 pixels in is the centre of the 11 pixel box.
    ASSERT_TRUE(::SetCursorPos(window.left + box.left + 5, window.top + box.top + 5));
    BarsApp().OnIdle(0);
    EXPECT_TRUE(bar.raised);
    EXPECT_FALSE(bar.pushed);
    WindowPixels raised(bar);
    // A raised border is light at the left and top and dark at the right and bottom. The sunken
    // one below has the two colours swapped.
    EXPECT_EQ(raised.At(box.left, box.top + 5), highlight);
    EXPECT_EQ(raised.At(box.left + 5, box.top), highlight);
    EXPECT_EQ(raised.At(box.right - 1, box.top + 5), shadow);
    EXPECT_EQ(raised.At(box.left + 5, box.bottom - 1), shadow);

    // Button down over it: sunken.
    keys[VK_LBUTTON] = 0x80;
    ::SetKeyboardState(keys);
    // The pointer has not moved. The button state alone turns raised into pushed, and the two
    // flags are not set together.
    BarsApp().OnIdle(0);
    EXPECT_TRUE(bar.pushed);
    EXPECT_FALSE(bar.raised);
    WindowPixels pushed(bar);
    EXPECT_EQ(pushed.At(box.left, box.top + 5), shadow);
    EXPECT_EQ(pushed.At(box.right - 1, box.top + 5), highlight);
    // Released before the test ends, so that the key table does not go on saying the button is
    // down.
    keys[VK_LBUTTON] = 0;
    ::SetKeyboardState(keys);

    // Pointer gone: flat again.
    ::SetCursorPos(5, 1000);
    BarsApp().OnIdle(0);
    EXPECT_FALSE(bar.pushed);
    EXPECT_FALSE(bar.raised);
    WindowPixels flat(bar);
    EXPECT_EQ(flat.At(box.left, box.top + 5), face);
}

TEST_F(BarPaintTest, GripperLinesBesideTheClientArea)
{
    // The two bars are looked up below by their place in this list.
    frame = MakeFrame({ { BarSetup::Gripper, AFX_IDW_DOCKBAR_BOTTOM, { 200, 120 }, "Grip" },
                        { BarSetup::Gripper, AFX_IDW_DOCKBAR_LEFT, { 150, 200 }, "Side" } });
    ASSERT_NE(frame, nullptr);
    {
        // Across the bottom: two upright lines, from 14 below the button's top.
        GripperBar& bar = frame->Bar<GripperBar>(0);
        WindowPixels pixels(bar);
        pixels.Save("grip_lines");
        CRect box = bar.CloseBox();
        CRect client = ClientInWindow(bar);
        // Halfway along the lines, well clear of their ends, which are checked separately.
        const int y = (box.top + 14 + client.bottom) / 2;
        // Each line is 3 pixels wide: highlight, face, shadow. They take up columns 2 to 4 and 6
        // to 8 from the button's left, with face colour between and around them.
        const struct {
            int dx;
            COLORREF colour;
        } columns[] = { { 1, face },      { 2, highlight }, { 3, face },      { 4, shadow }, { 5, face },
                        { 6, highlight }, { 7, face },      { 8, shadow },    { 9, face } };
        for (const auto& c : columns)
            EXPECT_EQ(pixels.At(box.left + c.dx, y), c.colour) << c.dx;
        // The lines begin 14 below the button's top: its 11 pixels and a gap of 3. The middle
        // column of a line shows highlight at this end and shadow at the other, which closes the
        // raised outline.
        EXPECT_EQ(pixels.At(box.left + 3, box.top + 14), highlight);   // the lines' top
        EXPECT_EQ(pixels.At(box.left + 3, box.top + 13), face);
        EXPECT_EQ(pixels.At(box.left + 3, client.bottom - 1), shadow); // and bottom
    }
    {
        // Down a side: two lying lines, ending 3 pixels before the button.
        GripperBar& bar = frame->Bar<GripperBar>(1);
        WindowPixels pixels(bar);
        pixels.Save("grip_lines_side");
        CRect box = bar.CloseBox();
        CRect client = ClientInWindow(bar);
        // The middle of the lines' length, which runs from the client's left to 3 pixels before
        // the button.
        const int x = (client.left + box.left - 3) / 2;
        const struct {
            int dy;
            COLORREF colour;
        } rows[] = { { 1, face }, { 2, highlight }, { 3, face }, { 4, shadow }, { 5, face },
                     { 6, highlight }, { 7, face }, { 8, shadow }, { 9, face } };
        for (const auto& r : rows)
            EXPECT_EQ(pixels.At(x, box.top + r.dy), r.colour) << r.dy;
        // The lines' right coordinate is exclusive, so the last pixel drawn is 4 before the
        // button, and the one 3 before it is already face colour.
        EXPECT_EQ(pixels.At(box.left - 4, box.top + 3), shadow);   // the lines' right end
        EXPECT_EQ(pixels.At(box.left - 3, box.top + 3), face);
    }
}

} // namespace

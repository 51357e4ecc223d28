// The GDI wrappers against GDI itself: who deletes a handle (owned objects,
// temporary wrappers, attach and detach), what SelectObject hands back, and
// the pixels of the drawing calls that are more than one GDI call.
#include "mfc/dc_win.h"
#include "mfc/gdi_win.h"
#include "mfc/str.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A 32-bit top-down DIB section selected into its own memory DC, so pixels
// can be read straight from memory.
class PixelSurface {
public:
    PixelSurface(int width, int height, COLORREF fill) : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row 0 comes first in memory and a pixel is
        // at y * width + x. At 32 bits per pixel the rows need no padding.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        // The pixel memory belongs to the bitmap and is valid only as long as the bitmap is.
        m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<DWORD*>(bits);
        dc.CreateCompatibleDC(nullptr);
        // The DC's first bitmap is kept for the destructor, since a bitmap cannot be deleted
        // properly while it is selected into a DC.
        m_old = ::SelectObject(dc, m_bitmap);
        dc.FillSolidRect(0, 0, width, height, fill);
    }
    // The order matters: the old bitmap goes back in first, then the DC is deleted, and the DIB
    // section, by then selected nowhere, goes last.
    ~PixelSurface()
    {
        ::SelectObject(dc, m_old);
        dc.DeleteDC();
        ::DeleteObject(m_bitmap);
    }
    // As a COLORREF (0x00BBGGRR); the DIB stores 0x00RRGGBB.
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        // GDI may hold drawing calls back in a batch, so the flush above has to come before memory
        // is read, or the pixel could be an old one.
        const DWORD p = m_bits[y * m_width + x];
        // Red and blue change places: RGB(10, 200, 30) is stored as 0x000AC81E, and the shifts
        // give back 0x0A, 0xC8 and 0x1E.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Returns a copy in the DIB's own byte order, so it can outlive the surface and two results
    // can be compared whole.
    std::vector<DWORD> Pixels() const
    {
        ::GdiFlush();
        return std::vector<DWORD>(m_bits, m_bits + m_width * m_height);
    }

    CDC dc;

private:
    int m_width;
    int m_height;
    HBITMAP m_bitmap = nullptr;
    DWORD* m_bits = nullptr;
    HGDIOBJ m_old = nullptr;
};

struct OwnedRow {
    const char* label;
    DWORD objectType;
    // The caller owns the result and deletes it through the base pointer, which relies on the
    // virtual destructor.
    std::function<CGdiObject*()> make;   // a new object that created its handle
};

// One row for each kind of GDI object, so the ownership tests run the same steps on all of them.
// Where the constructor does not make the handle, the lambda calls the create function itself.
std::vector<OwnedRow> OwnedRows()
{
    return {
        {"pen", OBJ_PEN, [] { return new CPen(PS_SOLID, 1, RGB(1, 2, 3)); }},
        {"solid brush", OBJ_BRUSH, [] { return new CBrush(RGB(4, 5, 6)); }},
        {"hatch brush", OBJ_BRUSH, [] { auto* b = new CBrush; b->CreateHatchBrush(HS_CROSS, 0); return b; }},
        {"font", OBJ_FONT, [] { auto* f = new CFont; f->CreatePointFont(90, "Arial"); return f; }},
        {"bitmap", OBJ_BITMAP, [] { auto* b = new CBitmap; b->CreateBitmap(4, 4, 1, 1, nullptr); return b; }},
        {"palette", OBJ_PAL, [] {
             // LOGPALETTE declares room for one entry only. This struct has the same layout with
             // space for two, and its count must match the entries that follow.
             struct { WORD version, count; PALETTEENTRY entries[2]; } lp = {0x300, 2, {{1, 2, 3, 0}, {4, 5, 6, 0}}};
             auto* p = new CPalette;
             p->CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
             return p;
         }},
        {"region", OBJ_REGION, [] { auto* r = new CRgn; r->CreateRoundRectRgn(0, 0, 20, 20, 15, 15); return r; }},
    };
}

TEST(GdiObjectTest, OwnedObjectsDeleteTheirHandle)
{
    for (const OwnedRow& row : OwnedRows()) {
        SCOPED_TRACE(row.label);
        CGdiObject* object = row.make();
        // Copied before the delete, because afterwards the object can no longer be asked for it.
        HGDIOBJ handle = object->m_hObject;
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(::GetObjectType(handle), row.objectType);
        delete object;
        // GetObjectType gives 0 for a handle that no longer exists. It is asked at once, before
        // another object could be given the same handle value.
        EXPECT_EQ(::GetObjectType(handle), 0u) << "the handle outlived its owner";
    }
}

TEST(GdiObjectTest, DetachHandsTheHandleBackAlive)
{
    for (const OwnedRow& row : OwnedRows()) {
        SCOPED_TRACE(row.label);
        CGdiObject* object = row.make();
        // Detach empties the object, so deleting it next has nothing to destroy and the handle
        // must still be alive.
        HGDIOBJ handle = object->Detach();
        EXPECT_EQ(object->m_hObject, nullptr);
        delete object;
        EXPECT_EQ(::GetObjectType(handle), row.objectType);

        // The plain base class is enough to adopt any of the kinds, since deleting a GDI object
        // needs only its handle.
        CGdiObject adopted;
        EXPECT_TRUE(adopted.Attach(handle));
        EXPECT_FALSE(adopted.Attach(::GetStockObject(BLACK_PEN))) << "a second handle would leak the first";
        EXPECT_TRUE(adopted.DeleteObject());
        EXPECT_EQ(::GetObjectType(handle), 0u);
        // The first DeleteObject emptied the wrapper, so a second one reports failure instead of
        // passing a dead handle on.
        EXPECT_FALSE(adopted.DeleteObject());
    }
}

TEST(GdiObjectTest, TemporaryWrappersBorrowUntilIdle)
{
    HPEN pen = ::CreatePen(PS_DASH, 1, RGB(9, 9, 9));
    HBRUSH brush = ::CreateSolidBrush(RGB(7, 7, 7));

    CPen* tempPen = CPen::FromHandle(pen);
    ASSERT_NE(tempPen, nullptr);
    EXPECT_EQ(tempPen->m_hObject, pen);
    EXPECT_TRUE(tempPen->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(CPen::FromHandle(pen), tempPen) << "one wrapper per handle and class";
    CGdiObject* plain = CGdiObject::FromHandle(pen);
    // Wrappers are kept per class as well as per handle: asking through the base gives a separate
    // plain object even though the pen already has a CPen wrapper.
    EXPECT_NE(static_cast<CGdiObject*>(tempPen), plain);
    EXPECT_FALSE(plain->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_TRUE(CBrush::FromHandle(brush)->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_EQ(CPen::FromHandle(nullptr), nullptr);

    LOGPEN logPen = {};
    // Shows that the borrowed wrapper reaches the real pen: the return value is the number of
    // bytes filled in, and the style is the one given to CreatePen.
    EXPECT_EQ(tempPen->GetLogPen(&logPen), int(sizeof logPen));
    EXPECT_EQ(logPen.lopnStyle, UINT(PS_DASH));

    // Stands in for idle time. The pointers from FromHandle are invalid from here on, so only the
    // raw handles are used, and the test deletes those itself.
    MfcDeleteTempDrawingMaps();
    EXPECT_EQ(::GetObjectType(pen), DWORD(OBJ_PEN)) << "a temporary wrapper deleted what it borrowed";
    EXPECT_EQ(::GetObjectType(brush), DWORD(OBJ_BRUSH));
    ::DeleteObject(pen);
    ::DeleteObject(brush);
}

TEST(GdiObjectTest, EachThreadKeepsItsOwnTemporaryWrappers)
{
    // A worker's wrappers are its own: the main thread's map does not see
    // them, and they go (without deleting the handles) when the thread ends.
    HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(1, 1, 1));
    HDC memory = ::CreateCompatibleDC(nullptr);
    CPen* mine = CPen::FromHandle(pen);
    CPen* theirs = nullptr;
    CDC* theirDC = nullptr;
    std::thread worker([&] {
        theirs = CPen::FromHandle(pen);
        theirDC = CDC::FromHandle(memory);
        // The worker's DC wrapper may only be read inside the thread. After the join the pointer
        // dangles and must not be followed.
        EXPECT_EQ(theirDC->m_hDC, memory);
    });
    worker.join();
    EXPECT_NE(theirs, nullptr);
    // Only the addresses are compared. The main thread's wrapper was alive while the worker made
    // its own, so two separate objects cannot share an address.
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(CPen::FromHandle(pen), mine);
    EXPECT_EQ(::GetObjectType(pen), DWORD(OBJ_PEN));
    EXPECT_EQ(::GetObjectType(memory), DWORD(OBJ_MEMDC));
    // The main thread's wrapper is dropped before its pen is deleted, so that none is left in the
    // map for a dead handle.
    MfcDeleteTempDrawingMaps();
    ::DeleteObject(pen);
    ::DeleteDC(memory);
}

TEST(CDCTest, SelectObjectReturnsThePreviousObject)
{
    PixelSurface surface(8, 8, RGB(255, 255, 255));
    CDC& dc = surface.dc;
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush brush(RGB(0, 0, 255));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Arial"));

    // A new memory DC starts with the stock pen, brush and font named here. Selecting ours must
    // hand back that stock object, and putting the stock object back must hand back ours.
    struct Row {
        const char* label;
        std::function<CGdiObject*()> select;
        std::function<CGdiObject*()> restore;
        HGDIOBJ wantPrevious;
        HGDIOBJ ours;
    } rows[] = {
        {"pen", [&] { return dc.SelectObject(&pen); }, [&] { return dc.SelectStockObject(BLACK_PEN); },
         ::GetStockObject(BLACK_PEN), pen.m_hObject},
        {"brush", [&] { return dc.SelectObject(&brush); }, [&] { return dc.SelectStockObject(WHITE_BRUSH); },
         ::GetStockObject(WHITE_BRUSH), brush.m_hObject},
        {"font", [&] { return dc.SelectObject(&font); }, [&] { return dc.SelectStockObject(SYSTEM_FONT); },
         ::GetStockObject(SYSTEM_FONT), font.m_hObject},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CGdiObject* previous = row.select();
        ASSERT_NE(previous, nullptr);
        EXPECT_EQ(previous->m_hObject, row.wantPrevious);
        // Restoring is part of the test and of the cleanup: the pen, brush and font are destroyed
        // before the surface, and GDI objects should not be deleted while still selected.
        CGdiObject* ours = row.restore();
        ASSERT_NE(ours, nullptr);
        EXPECT_EQ(ours->m_hObject, row.ours);
    }
    EXPECT_EQ(dc.GetCurrentFont()->m_hObject, ::GetStockObject(SYSTEM_FONT));

    // Nothing to select: the DC keeps its pen and the caller learns of it.
    CPen empty;
    // Null here means that nothing was selected, both for a wrapper without a handle and for a
    // null pointer. The current pen is read from GDI below to show that it did not change.
    EXPECT_EQ(dc.SelectObject(&empty), nullptr);
    EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), ::GetStockObject(BLACK_PEN));
    MfcDeleteTempDrawingMaps();
    EXPECT_EQ(::GetObjectType(::GetStockObject(BLACK_PEN)), DWORD(OBJ_PEN));
}

TEST(CDCTest, TemporaryDCIsNotDeleted)
{
    HDC raw = ::CreateCompatibleDC(nullptr);
    CDC* temp = CDC::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hDC, raw);
    EXPECT_EQ(CDC::FromHandle(raw), temp);
    MfcDeleteTempDrawingMaps();
    EXPECT_EQ(::GetObjectType(raw), DWORD(OBJ_MEMDC));
    ::DeleteDC(raw);

    // Declared outside the block so that the handle can still be examined after the CDC has been
    // destroyed.
    HDC owned;
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        owned = dc.m_hDC;
        // The CDC already holds a DC. Accepting another would lose the first one, so Attach
        // refuses.
        EXPECT_FALSE(dc.Attach(raw));
    }
    EXPECT_EQ(::GetObjectType(owned), 0u) << "an owning CDC must delete its DC";
}

TEST(CDCTest, SolidFillsAndThreeDimensionalFrames)
{
    const COLORREF white = RGB(255, 255, 255), light = RGB(250, 250, 0), dark = RGB(0, 0, 128), fill = RGB(10, 200, 30);
    PixelSurface surface(12, 10, white);
    surface.dc.SetBkColor(RGB(1, 2, 3));
    // Right and bottom are excluded, so the fill covers x 1..3 and y 1..2.
    surface.dc.FillSolidRect(CRect(1, 1, 4, 3), fill);
    EXPECT_EQ(surface.dc.GetBkColor(), RGB(1, 2, 3)) << "FillSolidRect must put the background colour back";
    surface.dc.Draw3dRect(5, 2, 6, 5, light, dark);   // x 5..10, y 2..6

    // The light edges stop short of the far corners: the top is x 5..9 and the left is y 2..5. The
    // dark right side takes column 10 from y 2 to 6, and the dark bottom takes row 6 from x 5 to
    // 10.
    struct Row {
        int x, y;
        COLORREF want;
        const char* what;
    } rows[] = {
        {1, 1, fill, "fill, first pixel"}, {3, 2, fill, "fill, last pixel"}, {4, 2, white, "fill right edge excluded"},
        {1, 3, white, "fill bottom edge excluded"}, {5, 2, light, "frame top-left corner"},
        {9, 2, light, "frame top row"}, {10, 2, dark, "frame top-right corner is the right side's"},
        {5, 5, light, "frame left column"}, {5, 6, dark, "frame bottom-left corner is the bottom's"},
        {10, 6, dark, "frame bottom-right corner"}, {8, 4, white, "frame inside untouched"},
        {11, 2, white, "right of the frame"}, {5, 7, white, "below the frame"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(surface.At(row.x, row.y), row.want);
    }
}

TEST(CDCTest, HalftoneBrushInvertsEveryOtherPixel)
{
    PixelSurface surface(16, 16, RGB(255, 255, 255));
    // The brush is shared by all callers, so the test neither owns nor deletes it, only selects it
    // out again at the end.
    CBrush* halftone = CDC::GetHalftoneBrush();
    ASSERT_NE(halftone, nullptr);
    EXPECT_EQ(CDC::GetHalftoneBrush(), halftone) << "one shared brush";
    EXPECT_EQ(::GetObjectType(halftone->m_hObject), DWORD(OBJ_BRUSH));

    CBrush* old = surface.dc.SelectObject(halftone);
    // PATINVERT combines brush and surface by XOR: a white brush pixel turns the white surface
    // black, and a black one leaves it white.
    surface.dc.PatBlt(0, 0, 16, 16, PATINVERT);
    int black = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            black += surface.At(x, y) == RGB(0, 0, 0);
            // The last column has no right neighbour and the last row none below. All other
            // neighbours must differ, which makes the pattern a checkerboard.
            if (x + 1 < 16) {
                ASSERT_NE(surface.At(x, y), surface.At(x + 1, y)) << x << "," << y;
            }
            if (y + 1 < 16) {
                ASSERT_NE(surface.At(x, y), surface.At(x, y + 1)) << x << "," << y;
            }
        }
    // Half of 16 * 16. The neighbour checks alone would also accept other colours, and the count
    // ties the pattern to black.
    EXPECT_EQ(black, 128);
    surface.dc.PatBlt(0, 0, 16, 16, PATINVERT);   // a drag rectangle erased by drawing it again
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(surface.At(x, y), RGB(255, 255, 255)) << x << "," << y;
    surface.dc.SelectObject(old);
}

TEST(GdiObjectTest, PointFontHeightFollowsTheDeviceResolution)
{
    PixelSurface surface(4, 4, 0);
    const int dpi = surface.dc.GetDeviceCaps(LOGPIXELSY);
    // Sizes are in tenths of a point, so 85 is 8.5 points. At 96 dots per inch that is 85 * 96 /
    // 720 = 11.33, rounded to a height of -11, while 60 gives -8 and 120 gives -16.
    struct Row {
        int tenths;
        const char* face;
    } rows[] = {{85, "Tahoma"}, {60, "Marlett"}, {120, "Arial"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.face);
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(row.tenths, row.face, &surface.dc));
        LOGFONTA lf = {};
        ASSERT_TRUE(font.GetLogFont(&lf));
        // A point is 1/72 inch; negative heights ask for the character height.
        EXPECT_EQ(lf.lfHeight, -::MulDiv(row.tenths, dpi, 720));
        EXPECT_STREQ(lf.lfFaceName, row.face);
    }
}

TEST(GdiObjectTest, RegionQueries)
{
    CRgn round;
    // GDI leaves out the right and bottom edge and one pixel more for a rounded rectangle, so 41
    // by 31 is asked for to get a box of 40 by 30.
    ASSERT_TRUE(round.CreateRoundRectRgn(0, 0, 41, 31, 15, 15));
    EXPECT_FALSE(round.PtInRegion(0, 0)) << "a rounded corner is outside";
    EXPECT_TRUE(round.PtInRegion(20, 15));
    CRect box;
    EXPECT_NE(round.GetRgnBox(&box), ERROR);
    EXPECT_EQ(box, CRect(0, 0, 40, 30));

    CRgn a, b, both;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 5, 20, 20);
    // CombineRgn writes into an existing region and does not create one, so the target starts as
    // an empty rectangle. The same holds for the copy below.
    both.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
    both.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(5, 5, 10, 10));
    // Two squares that overlap only at a corner do not add up to a rectangle, so the union is
    // complex, whereas their overlap was the simple region 5..10.
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
    CRgn copy;
    copy.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(copy.CopyRgn(&both), COMPLEXREGION);
    EXPECT_TRUE(copy.EqualRgn(&both));
}

// A name outside the code page: Latin-1 beyond it is fine in cp1252 only for
// some letters, and the Chinese one is in no Western code page.
const char kUtf8Name[] = "\xC3\x89t\xC3\xA9 \xE5\x9B\xBE";   // "Été 图"
// The same text in UTF-16: 5 characters here against 9 bytes above, since the accented letters
// take two bytes each and the last character three.
const wchar_t kWideName[] = L"\u00C9t\u00E9 \u56FE";

// The same text drawn through the framework (UTF-8) and through the wide
// call itself leaves the same pixels.
struct TextDrawRow {
    const char* what;
    std::function<void(CDC&)> framework;
    std::function<void(HDC)> wide;
    // A control: if it drew the same pixels as the wide call, a match between framework and wide
    // call would prove nothing.
    std::function<void(HDC)> narrow;   // the narrow call on the UTF-8 bytes
};

TEST(CDCTest, TextsOutsideTheCodePageDrawAsTheWideCallsDrawThem)
{
    // Lengths without the closing NUL: n counts bytes for the framework and narrow calls, wn
    // counts characters for the wide ones.
    const int n = int(sizeof kUtf8Name - 1), wn = int(wcslen(kWideName));
    const TextDrawRow rows[] = {
        {"TextOut", [&](CDC& dc) { dc.TextOut(2, 2, kUtf8Name, n); },
         [&](HDC dc) { ::TextOutW(dc, 2, 2, kWideName, wn); },
         [&](HDC dc) { ::TextOutA(dc, 2, 2, kUtf8Name, n); }},
        {"TextOut of a CString", [&](CDC& dc) { dc.TextOut(2, 2, CString(kUtf8Name)); },
         [&](HDC dc) { ::TextOutW(dc, 2, 2, kWideName, wn); },
         [&](HDC dc) { ::TextOutA(dc, 2, 2, kUtf8Name, n); }},
        {"ExtTextOut", [&](CDC& dc) { dc.ExtTextOut(3, 1, ETO_OPAQUE, CRect(0, 0, 60, 12), kUtf8Name, n, nullptr); },
         [&](HDC dc) {
             const RECT r = {0, 0, 60, 12};
             ::ExtTextOutW(dc, 3, 1, ETO_OPAQUE, &r, kWideName, wn, nullptr);
         },
         [&](HDC dc) {
             const RECT r = {0, 0, 60, 12};
             ::ExtTextOutA(dc, 3, 1, ETO_OPAQUE, &r, kUtf8Name, n, nullptr);
         }},
        {"DrawText to the NUL",
         [&](CDC& dc) {
             // DrawText takes a rectangle it may write to, so each call gets its own and cannot
             // pass a change on to the next.
             CRect r(0, 0, 100, 30);
             dc.DrawText(kUtf8Name, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
         },
         [&](HDC dc) {
             RECT r = {0, 0, 100, 30};
             ::DrawTextW(dc, kWideName, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
         },
         [&](HDC dc) {
             RECT r = {0, 0, 100, 30};
             ::DrawTextA(dc, kUtf8Name, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
         }},
        {"DrawText of a CString",
         [&](CDC& dc) {
             // Right and bottom alignment place the text by its measured size, so a wrong
             // measurement shows up as shifted pixels even if the letters are right.
             CRect r(0, 0, 100, 30);
             dc.DrawText(CString(kUtf8Name), &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
         },
         [&](HDC dc) {
             RECT r = {0, 0, 100, 30};
             ::DrawTextW(dc, kWideName, wn, &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
         },
         [&](HDC dc) {
             RECT r = {0, 0, 100, 30};
             ::DrawTextA(dc, kUtf8Name, n, &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
         }},
    };
    CFont font;
    // One font serves all the calls, so differing pixels can only come from how the text was
    // passed. The negative height asks for a character height of 14.
    ASSERT_TRUE(font.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma"));
    // Each drawing gets its own white surface, and the pixels are copied out before the surface is
    // destroyed at the end of the lambda.
    const auto draw = [&](const std::function<void(PixelSurface&)>& how) {
        PixelSurface surface(100, 30, RGB(255, 255, 255));
        CFont* old = surface.dc.SelectObject(&font);
        how(surface);
        surface.dc.SelectObject(old);
        return surface.Pixels();
    };
    for (const TextDrawRow& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<DWORD> ours = draw([&](PixelSurface& s) { row.framework(s.dc); });
        const std::vector<DWORD> wide = draw([&](PixelSurface& s) { row.wide(s.dc.m_hDC); });
        // Guards against an empty match: if every pixel stayed white, two blank surfaces would
        // compare equal.
        EXPECT_NE(std::count(wide.begin(), wide.end(), DWORD(0xFFFFFF)), std::ptrdiff_t(wide.size()))
            << "the wide call drew nothing";
        EXPECT_TRUE(ours == wide) << "the text does not draw as the wide call draws it";
        // With UTF-8 as the system's code page the narrow call reads these bytes correctly, so it
        // could not be told apart from the wide one.
        if (::GetACP() != CP_UTF8) {
            const std::vector<DWORD> narrow = draw([&](PixelSurface& s) { row.narrow(s.dc.m_hDC); });
            EXPECT_FALSE(narrow == wide) << "the narrow call on these bytes cannot show the fault here";
        }
    }

    PixelSurface surface(4, 4, 0);
    CFont* old = surface.dc.SelectObject(&font);
    SIZE wideSize = {0, 0};
    ::GetTextExtentPoint32W(surface.dc.m_hDC, kWideName, wn, &wideSize);
    // The length goes in as 9 bytes, but the size must be that of the 5 characters the wide call
    // measures.
    EXPECT_EQ(surface.dc.GetTextExtent(kUtf8Name, n), CSize(wideSize));
    EXPECT_EQ(surface.dc.GetTextExtent(CString(kUtf8Name)), CSize(wideSize));
    surface.dc.SelectObject(old);
}

// Advances given per byte, as for the narrow call, move each character by
// the sum of its bytes' advances.
TEST(CDCTest, ExtTextOutAdvancesCountPerByte)
{
    const int n = int(sizeof kUtf8Name - 1), wn = int(wcslen(kWideName));
    // Bytes: C3 89 't' C3 A9 ' ' E5 9B BE; characters: E t e space tu.
    const INT perByte[] = {7, 4, 9, 6, 5, 8, 3, 3, 3};
    // Each value is the sum over the character's bytes: 7 + 4 = 11, then 9, then 6 + 5 = 11, then
    // 8, then 3 + 3 + 3 = 9.
    const INT perChar[] = {11, 9, 11, 8, 9};
    // ExtTextOut reads one advance per unit of text, so an array shorter than the text would be
    // read past its end. Hence the lengths are checked before drawing.
    ASSERT_EQ(int(sizeof perByte / sizeof perByte[0]), n);
    ASSERT_EQ(int(sizeof perChar / sizeof perChar[0]), wn);
    // No font is selected here, so both calls use the DC's default one and differ only in text
    // form and advances.
    const auto draw = [&](const std::function<void(PixelSurface&)>& how) {
        PixelSurface surface(100, 30, RGB(255, 255, 255));
        how(surface);
        return surface.Pixels();
    };
    const std::vector<DWORD> ours =
        draw([&](PixelSurface& s) { s.dc.ExtTextOut(1, 1, 0, nullptr, kUtf8Name, UINT(n), perByte); });
    const std::vector<DWORD> wide =
        draw([&](PixelSurface& s) { ::ExtTextOutW(s.dc.m_hDC, 1, 1, 0, nullptr, kWideName, UINT(wn), perChar); });
    EXPECT_TRUE(ours == wide);
}

}   // namespace

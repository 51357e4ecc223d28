// The skin's resources as the program finds them: every bitmap of the five
// looks and the nine the controls load by name, the program's icon and the
// system menu's strings, in this test program and in Pictarine.exe, which
// links them beside the resources of its other modules.
#include "skin_art_pixels_win.h"
#include "skin_art_rules_win.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/icon_win.h"
#include "testsupport/paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

std::wstring ProgramPath()
{
    return L"Z:" + testsupport::Utf8Path(PICTARINE_EXE).make_preferred().wstring();
}

HMODULE TestProgram() { return GetModuleHandleW(nullptr); }

// Pictarine.exe, opened for its resources only.
HMODULE Pictarine()
{
    static HMODULE module = LoadLibraryExW(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module;
}

struct Program {
    const char* Name;
    HMODULE (*Module)();
};

class SkinResources : public testing::TestWithParam<Program> {
protected:
    void SetUp() override { ASSERT_NE(module(), nullptr) << GetParam().Name; }
    HMODULE module() const { return GetParam().Module(); }
};

TEST_P(SkinResources, EveryBitmapLoadsAtItsSize)
{
    for (const SkinArt& a : AllSkinArt()) {
        SCOPED_TRACE(a.Name);
        Pixels p;
        ASSERT_NO_THROW(p = LoadArt(module(), a.Name));
        EXPECT_EQ(p.Width, a.Width);
        EXPECT_EQ(p.Height, a.Height);
    }
}

BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR Name, LONG_PTR Names)
{
    if (!IS_INTRESOURCE(Name))
        reinterpret_cast<std::vector<std::wstring>*>(Names)->push_back(Name);
    return TRUE;
}

// Windows finds a name by a binary search of the program's sorted resource
// directory: a name listed there but sorted out of place is not found.
TEST_P(SkinResources, EveryListedNameIsFound)
{
    std::vector<std::wstring> names;
    EnumResourceNamesW(module(), MAKEINTRESOURCEW(10), AddName, reinterpret_cast<LONG_PTR>(&names)); // RT_RCDATA
    EXPECT_GE(names.size(), 102u);
    for (const std::wstring& name : names)
        EXPECT_NE(FindResourceW(module(), name.c_str(), MAKEINTRESOURCEW(10)), nullptr)
            << std::string(name.begin(), name.end());
}

TEST_P(SkinResources, SystemMenuStringsReadAsUtf8)
{
    struct Case {
        UINT Id;
        const char* Utf8;
    };
    const Case cases[] = {
        {65168, "\xE6\x9C\x80\xE5\xB0\x8F\xE5\x8C\x96(&N)"},                                // 最小化(&N)
        {65169, "\xE6\x9C\x80\xE5\xA4\xA7\xE5\x8C\x96/\xE8\xBF\x98\xE5\x8E\x9F(&X)"},      // 最大化/还原(&X)
        {65170, "\xE5\x85\xB3\xE9\x97\xAD(&C)"},                                            // 关闭(&C)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        wchar_t text[64] = {};
        const int n = LoadStringW(module(), c.Id, text, 64);
        ASSERT_GT(n, 0);
        char utf8[128] = {};
        ASSERT_GT(WideCharToMultiByte(CP_UTF8, 0, text, n, utf8, sizeof utf8 - 1, nullptr, nullptr), 0);
        EXPECT_STREQ(utf8, c.Utf8);
    }
}

// "MAINICON" at both of its sizes, with round corners: its mask lets the
// background through at a corner and not in the middle.
TEST_P(SkinResources, MainIconHasBothSizes)
{
    for (int size : {16, 32}) {
        SCOPED_TRACE(size);
        HICON icon = static_cast<HICON>(LoadImageW(module(), L"MAINICON", IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour = {};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, info.hbmMask);
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(dc, size / 2, size / 2), RGB(0, 0, 0));
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, SkinResources,
                         testing::Values(Program{"TestProgram", TestProgram}, Program{"Pictarine", Pictarine}),
                         [](const testing::TestParamInfo<Program>& i) { return std::string(i.param.Name); });

// The shell shows Pictarine.exe with its first icon: "MAINICON". (Wine
// hands out the small one in fewer colours and without its mask, so the
// large one is compared.)
TEST(ProgramIcon, IsTheMainIcon)
{
    HICON large = nullptr, small = nullptr;
    ASSERT_EQ(ExtractIconExW(ProgramPath().c_str(), 0, &large, &small, 1), 2u);
    HICON main = static_cast<HICON>(LoadImageW(Pictarine(), L"MAINICON", IMAGE_ICON, 32, 32, 0));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(IconPixels(large, 32, 0x00FF00), IconPixels(main, 32, 0x00FF00));
    DestroyIcon(main);
    DestroyIcon(large);
    DestroyIcon(small);
}

// The title bar draws the icon at 16 x 16 through TIcon: its corners keep
// what lay under them, the rest shows the 16 x 16 picture.
TEST(ProgramIcon, DrawsAt16ThroughTIcon)
{
    TIcon icon;
    icon.SetHandle(static_cast<HICON>(LoadImageW(TestProgram(), L"MAINICON", IMAGE_ICON, 16, 16, 0)));
    ASSERT_EQ(icon.Width(), 16);
    ASSERT_EQ(icon.Height(), 16);
    TBitmap under;
    under.SetPixelFormat(pf24bit);
    under.SetSize(16, 16);
    under.Canvas()->Brush()->SetColor(0x00FF00);
    under.Canvas()->FillRect(TRect{0, 0, 16, 16});
    icon.Draw(*under.Canvas(), TRect{0, 0, 16, 16});
    const Pixels drawn = PixelsOf(under);
    EXPECT_EQ(drawn.At(0, 0), 0x00FF00u);
    EXPECT_NE(drawn.At(8, 8), 0x00FF00u);
    EXPECT_EQ(drawn, IconPixels(icon.Handle(), 16, 0x00FF00));
}

// The system menu draws its Chinese in the platform's menu font: each
// character must come out as a glyph, not as the box of a character the
// font lacks (that of U+0378, which no font has).
TEST(SystemMenuFont, DrawsEveryCharacterOfTheStrings)
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    ASSERT_NE(font, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, font);
    // One character black on white, as 0xRRGGBB pixels of a box as wide
    // and high as the font's widest character.
    TEXTMETRICW tm = {};
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    const int w = tm.tmMaxCharWidth + 4, h = tm.tmHeight + 4;
    auto draw = [&](wchar_t c) {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, w, h, WHITENESS);
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, 2, 2, &c, 1);
        GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        std::vector<uint32_t> pixels(p, p + static_cast<size_t>(w) * h);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        return pixels;
    };
    const std::vector<uint32_t> missing = draw(L'\x0378');
    const std::vector<uint32_t> blank(missing.size(), 0xFFFFFF);
    for (wchar_t c : std::wstring(L"\x6700\x5C0F\x5316\x5927/\x8FD8\x539F\x5173\x95ED(&NXC)")) {
        SCOPED_TRACE(static_cast<int>(c));
        const std::vector<uint32_t> drawn = draw(c);
        EXPECT_NE(drawn, blank);
        EXPECT_NE(drawn, missing);
    }
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    DeleteObject(font);
}

// The menu font ("MS Shell Dlg", DejaVu Sans here) has no Chinese itself:
// the system links it to the Chinese font the suite installs, which must be
// found under its own name and hold a glyph for every character.
TEST(SystemMenuFont, TheLinkedChineseFontHasEveryCharacter)
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    LOGFONTW chinese = metrics.lfMenuFont;
    lstrcpynW(chinese.lfFaceName, L"WenQuanYi Micro Hei", LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&chinese);
    ASSERT_NE(font, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    EXPECT_STREQ(face, L"WenQuanYi Micro Hei");
    const std::wstring text = L"\x6700\x5C0F\x5316\x5927/\x8FD8\x539F\x5173\x95ED(&NXC)";
    std::vector<WORD> glyphs(text.size());
    ASSERT_EQ(GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                               GGI_MARK_NONEXISTING_GLYPHS),
              static_cast<DWORD>(text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_NE(glyphs[i], 0xFFFF) << "character U+" << std::hex << static_cast<int>(text[i]);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
}

} // namespace

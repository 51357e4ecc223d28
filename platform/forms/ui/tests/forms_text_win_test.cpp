// Texts outside ASCII: every window of the library is a Unicode window, and
// the controls take and give their texts as UTF-8. Each text is read back
// through the wide API, so a code-page rendering of the UTF-8 bytes ("cafÃ©")
// or question marks show as what they are.
#include "forms/application_win.h"
#include "forms/bitmap.h"
#include "forms/com_controls_win.h"
#include "forms/form_win.h"
#include "forms/menus_win.h"
#include "forms/std_controls_win.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One text in two encodings: what goes in as one of them must come out as the other. The two
// members of an entry have to be changed together.
struct Name {
    const char* Utf8;
    const wchar_t* Wide;
};

// The order matters, because NameLabel picks a test's label by the position of its entry here.
const Name kNames[] = {
    {"caf\xC3\xA9.jpg", L"caf\u00E9.jpg"},                                 // Latin-1
    {"\xC3\x89t\xC3\xA9 2004 \xE5\x9B\xBE\xE7\x89\x87", L"\u00C9t\u00E9 2004 \u56FE\u7247"}, // Latin-1, Chinese, spaces
    {"a b.png", L"a b.png"},
};

std::wstring WindowText(HWND Wnd)
{
    // Holds 255 characters and the terminator; a longer title would be cut. The zeroed buffer
    // gives an empty string if the call fails.
    wchar_t text[256] = {};
    GetWindowTextW(Wnd, text, 256);
    return text;
}

// Enumeration callbacks are stdcall: a named function, which the 32-bit
// build takes.
BOOL CALLBACK MatchToolTip(HWND Wnd, LPARAM Param)
{
    // Param carries the address of the caller's HWND. Other classes return TRUE to go on with the
    // enumeration; the first tooltip is stored and FALSE ends it.
    wchar_t cls[64] = {};
    GetClassNameW(Wnd, cls, 64);
    if (lstrcmpiW(cls, TOOLTIPS_CLASSW) != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(Param) = Wnd;
    return FALSE;
}

// Looks through the calling thread's windows that are not child windows, and returns null when no
// tooltip is among them.
HWND HintWindow()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), MatchToolTip, reinterpret_cast<LPARAM>(&found));
    return found;
}

class FormsText : public ::testing::TestWithParam<Name> {
protected:
    static void SetUpTestSuite() { RegisterStandardControls(); }
    void SetUp() override
    {
        form = new TForm(Application);
        form->SetBounds(0, 0, 500, 300);
        // The form is given its window but is not shown. Controls added afterwards thus have a
        // parent window to be made in.
        form->HandleNeeded();
    }
    void TearDown() override { delete form; }
    // Makes a control owned by the form and parented to it at once. A test that needs the state
    // before the parent is set creates its control by hand instead.
    template <class T> T* Add()
    {
        auto* c = new T(form);
        c->SetParent(form);
        return c;
    }
    TForm* form = nullptr;
};

TEST_P(FormsText, WindowsAreUnicodeWindows)
{
    auto* edit = Add<TEdit>();
    auto* panel = Add<TPanel>();
    auto* tree = Add<TTreeView>();
    for (HWND w : {form->Handle(), edit->Handle(), panel->Handle(), tree->Handle(), Application->Handle()})
        EXPECT_TRUE(IsWindowUnicode(w));
}

TEST_P(FormsText, CaptionsAndEditTextsAreWhole)
{
    const Name n = GetParam();
    form->SetCaption(n.Utf8);
    // The tests work in both directions: set through the library and read through the wide API,
    // then set natively and read back as UTF-8.
    EXPECT_EQ(WindowText(form->Handle()), n.Wide);
    EXPECT_EQ(form->Caption(), n.Utf8);

    auto* edit = Add<TEdit>();
    edit->SetText(n.Utf8);
    EXPECT_EQ(WindowText(edit->Handle()), n.Wide);
    SetWindowTextW(edit->Handle(), n.Wide);
    EXPECT_EQ(edit->Text(), n.Utf8);

    // A caption given before the window exists goes in whole when it is made.
    auto* panel = new TPanel(form);
    panel->SetCaption(n.Utf8);
    panel->SetParent(form);
    EXPECT_EQ(WindowText(panel->Handle()), n.Wide);

    // The title is the text of the application's own window, which is separate from the form's.
    Application->SetTitle(n.Utf8);
    EXPECT_EQ(WindowText(Application->Handle()), n.Wide);
}

TEST_P(FormsText, ListTextsAreWhole)
{
    const Name n = GetParam();
    auto* combo = Add<TComboBox>();
    combo->AddItem(n.Utf8);
    // CB_GETLBTEXT takes no buffer length, so the array must be large enough for the longest entry
    // of kNames.
    wchar_t text[256] = {};
    SendMessageW(combo->Handle(), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::wstring(text), n.Wide);
    // This item enters past the library, so Items(1) has to fetch and convert text that AddItem
    // has not seen.
    SendMessageW(combo->Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.Wide));
    EXPECT_EQ(combo->Items(1), n.Utf8);

    auto* list = Add<TListView>();
    list->SetColumns({{100, n.Utf8}, {100, "Value"}});
    const int row = list->AddItem(n.Utf8, {n.Utf8});
    // Column 0 is the item's own text and column 1 its first subitem, so one message covers both
    // ways a cell is stored.
    for (int column : {0, 1}) {
        wchar_t item[256] = {};
        LVITEMW it{};
        it.iSubItem = column;
        it.pszText = item;
        it.cchTextMax = 256;
        SendMessageW(list->Handle(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&it));
        EXPECT_EQ(std::wstring(item), n.Wide) << "column " << column;
        EXPECT_EQ(list->ItemText(row, column), n.Utf8);
    }
    wchar_t header[256] = {};
    LVCOLUMNW col{};
    // The mask names the members the control should fill in; without the text flag the buffer
    // would stay empty.
    col.mask = LVCF_TEXT;
    col.pszText = header;
    col.cchTextMax = 256;
    SendMessageW(list->Handle(), LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
    EXPECT_EQ(std::wstring(header), n.Wide);

    auto* tree = Add<TTreeView>();
    TTreeNode node = tree->AddChild(nullptr, n.Utf8);
    wchar_t nodeText[256] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = node;
    item.pszText = nodeText;
    item.cchTextMax = 256;
    SendMessageW(tree->Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::wstring(nodeText), n.Wide);
    EXPECT_EQ(tree->NodeText(node), n.Utf8);
}

TEST_P(FormsText, StatusTabsMenusAndHintsAreWhole)
{
    const Name n = GetParam();
    auto* status = Add<TStatusBar>();
    status->SetPanels({TStatusPanel{}, TStatusPanel{}});
    // Panel 0 must exist before its text can be set, hence the SetPanels call first.
    status->SetPanelText(0, n.Utf8);
    wchar_t text[256] = {};
    SendMessageW(status->Handle(), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::wstring(text), n.Wide);

    auto* pages = Add<TPageControl>();
    auto* sheet = new TTabSheet(form);
    // The caption is given before the sheet joins the page control, so the tab has to take it over
    // when it is added.
    sheet->SetCaption(n.Utf8);
    sheet->SetParentComponent(pages);
    wchar_t tab[256] = {};
    TCITEMW tc{};
    tc.mask = TCIF_TEXT;
    tc.pszText = tab;
    tc.cchTextMax = 256;
    SendMessageW(pages->Handle(), TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tc));
    EXPECT_EQ(std::wstring(tab), n.Wide);

    auto* menu = new TMainMenu(form);
    auto* item = new TMenuItem(form);
    item->SetCaption(n.Utf8);
    menu->Items()->Add(item);
    form->SetMenu(menu);
    wchar_t menuText[256] = {};
    // Position 0 is the one item added above. None of the names holds an ampersand, so the menu
    // string equals the caption.
    GetMenuStringW(menu->MenuHandle(), 0, menuText, 256, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(menuText), n.Wide);

    auto* edit = Add<TEdit>();
    edit->SetHint(n.Utf8);
    edit->SetShowHint(true);
    HWND tip = HintWindow();
    ASSERT_NE(tip, nullptr);
    wchar_t hint[256] = {};
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    // A tooltip identifies a tool by its window and id together. The query uses the form's window
    // and the edit's handle as the id, and finds the text only if the hint was registered under
    // that pair.
    ti.hwnd = form->Handle();
    ti.uId = reinterpret_cast<UINT_PTR>(edit->Handle());
    ti.lpszText = hint;
    SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(std::wstring(hint), n.Wide);
}

TEST_P(FormsText, TextDrawnOnACanvasIsMeasuredWhole)
{
    const Name n = GetParam();
    TBitmap bitmap;
    bitmap.SetSize(200, 40);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Font()->SetName("Tahoma");
    canvas->Font()->SetSize(12);
    // Measured through the canvas first, then with the wide call on the same context. The wide
    // call counts UTF-16 units, so a width taken over the UTF-8 bytes would come out different for
    // the names outside ASCII.
    const int width = canvas->TextWidth(n.Utf8);
    SIZE size{};
    HDC dc = canvas->Handle();
    GetTextExtentPoint32W(dc, n.Wide, lstrlenW(n.Wide), &size);
    EXPECT_EQ(width, size.cx);
}

std::string NameLabel(const ::testing::TestParamInfo<Name>& Info)
{
    // One label for each entry of kNames, in the same order; a new name needs a label here, since
    // the index is not checked. Test names allow letters, digits and underscores, so the texts
    // themselves cannot serve.
    const char* const labels[] = {"Latin1", "LatinChineseSpaces", "Space"};
    return labels[Info.index];
}

// Text drawn through the canvas gives the pixels the wide call gives.
TEST_P(FormsText, TextDrawnOnACanvasIsDrawnWhole)
{
    const Name n = GetParam();
    // Draws the same text at the same place into a fresh white bitmap, either through the canvas
    // or with the wide call. The clipped variant sets TextRect against ExtTextOutW with clipping
    // and an opaque background.
    auto draw = [&](bool throughCanvas, bool clipped) {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf24bit);
        b->SetSize(200, 40);
        TCanvas* c = b->Canvas();
        c->Brush()->SetColor(clWhite);
        c->FillRect(TRect{0, 0, 200, 40});
        c->Font()->SetName("Tahoma");
        c->Font()->SetSize(12);
        if (throughCanvas && clipped) {
            c->TextRect(TRect{0, 0, 200, 40}, 2, 2, n.Utf8);
        } else if (throughCanvas) {
            c->TextOut(2, 2, n.Utf8);
        } else {
            c->TextOut(0, 0, ""); // selects the font and brush into the context
            const RECT r{0, 0, 200, 40};
            ExtTextOutW(c->Handle(), 2, 2, clipped ? ETO_CLIPPED | ETO_OPAQUE : 0, &r, n.Wide, lstrlenW(n.Wide), nullptr);
        }
        return b;
    };
    for (bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "TextRect" : "TextOut");
        auto ours = draw(true, clipped), wide = draw(false, clipped);
        int differ = 0, ink = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x) {
                // Each comparison adds 0 or 1, so differ counts unlike pixels and ink counts those
                // the wide call drew.
                differ += ours->Canvas()->Pixel(x, y) != wide->Canvas()->Pixel(x, y);
                ink += wide->Canvas()->Pixel(x, y) != clWhite;
            }
        // Without this, two blank bitmaps would pass as equal.
        EXPECT_GT(ink, 20);
        EXPECT_EQ(differ, 0);
    }
}

// Runs each TEST_P of the suite once for every entry of kNames.
INSTANTIATE_TEST_SUITE_P(Names, FormsText, ::testing::ValuesIn(kNames), NameLabel);

TEST(FormsTyping, CharactersTypedBeyondTheCodePageReachTheControlWhole)
{
    RegisterStandardControls();
    auto* form = new TForm(Application);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    form->Show();
    // The edit has the focus, as it would when someone types; the characters themselves are posted
    // to its window directly.
    edit->SetFocus();
    for (wchar_t c : {L'\u00E9', L'\u56FE', L'\u7247'})
        PostMessageW(edit->Handle(), WM_CHAR, c, 1);
    // The characters are only queued until this call dispatches them. One character is a single
    // byte in code page 1252 and the other two have no place there, so a narrow step on the way
    // would lose them.
    Application->ProcessMessages();
    EXPECT_EQ(WindowText(edit->Handle()), L"\u00E9\u56FE\u7247");
    EXPECT_EQ(edit->Text(), "\xC3\xA9\xE5\x9B\xBE\xE7\x89\x87");
    delete form;
}

} // namespace

// Each control wrapper call is the control's own message: the messages the
// control's window receives during one call, recorded through its object,
// against a table of the expected sequence. Items with texts reach the
// controls in their wide form.
#include "mfc/mfc_win.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One message, either as received or as expected. The flag counts only on the expected side;
// recorded messages leave it false.
struct Msg {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool anyLParam = false;   // a pointer the caller made: its value is not compared
};

// The controls' own messages: edit (EM_) and button (BM_) messages, combo
// box (CB_) and static (STM_) messages, the common controls' (WM_USER and up)
// and the clipboard ones; painting and the like are left out.
bool IsControlMessage(UINT message)
{
    // Four ranges. The first starts at the edit messages and runs on over the button ones up to
    // 0x00FF. Messages below EM_GETSEL, such as WM_PAINT or WM_SETTEXT, fall outside, so a control
    // repainting or changing its text during a call does not disturb the sequence.
    return (message >= EM_GETSEL && message <= 0x00FF) || (message >= CB_GETEDITSEL && message <= STM_MSGMAX) ||
           message >= WM_USER || (message >= WM_CUT && message <= WM_CLEAR);
}

// Sits between the window and the wrapper class under test. Each message is noted and then passed
// on, so the control really carries it out and later calls find the state that earlier ones left.
template <class Control>
class Recorded : public Control {
public:
    std::vector<Msg> seen;
    bool recording = false;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept override
    {
        // Noted before it is handled, so a message that the control sends itself while handling
        // this one comes after it in the list.
        if (recording && IsControlMessage(message))
            seen.push_back({message, wParam, lParam, false});
        return Control::WindowProc(message, wParam, lParam);
    }
};

::testing::AssertionResult SameSequence(const std::vector<Msg>& got, const std::vector<Msg>& want)
{
    // The sizes are compared first, and the loop stops at the first difference, so one index is
    // valid in both lists.
    bool same = got.size() == want.size();
    for (size_t i = 0; same && i < got.size(); ++i)
        same = got[i].message == want[i].message && got[i].wParam == want[i].wParam &&
               (want[i].anyLParam || got[i].lParam == want[i].lParam);
    if (same)
        return ::testing::AssertionSuccess();
    // Turns a sequence into text for the failure message: BM_SETCHECK with BST_CHECKED reads "
    // 0x00F1(1,0)". The casts give the parameters one width for the format whatever the size of a
    // pointer, and the longest entry, 54 characters, fits the buffer.
    auto text = [](const std::vector<Msg>& messages) {
        std::string out;
        for (const Msg& m : messages) {
            char one[64];
            std::snprintf(one, sizeof one, " 0x%04X(%lld,%lld)", m.message, (long long)m.wParam, (long long)m.lParam);
            out += one;
        }
        return out;
    };
    return ::testing::AssertionFailure() << "got" << text(got) << ", want" << text(want);
}

// Recording is on only while the call runs, so messages from creating the control or from earlier
// checks do not count. The sequence must match in full: an extra control message fails the check
// just as a missing one does.
template <class Control>
void Check(Recorded<Control>& control, const char* label, const std::function<void()>& call, std::vector<Msg> want)
{
    SCOPED_TRACE(label);
    control.seen.clear();
    control.recording = true;
    call();
    control.recording = false;
    EXPECT_TRUE(SameSequence(control.seen, want));
}

const bool kAny = true;

class MessagesTest : public ::testing::Test {
protected:
    // The host is never shown, so its child controls are not visible either and receive no
    // painting during the checks.
    static void SetUpTestSuite()
    {
        host = new CWnd;
        host->CreateEx(0, AfxRegisterWndClass(0), "messages", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        delete host;
        host = nullptr;
        CWnd::DeleteTempMap();
    }
    static CRect Place() { return CRect(0, 0, 200, 100); }
    static CWnd* host;
};

CWnd* MessagesTest::host = nullptr;

TEST_F(MessagesTest, ButtonEditAndComboBox)
{
    Recorded<CButton> button;
    // The check box style gives the button a check state to set and read. SetButtonStyle then
    // changes the style, so it comes last.
    ASSERT_TRUE(button.Create("b", WS_CHILD | BS_AUTOCHECKBOX, Place(), host, 1));
    Check(button, "SetCheck", [&] { button.SetCheck(BST_CHECKED); }, {{BM_SETCHECK, BST_CHECKED, 0}});
    Check(button, "GetCheck", [&] { button.GetCheck(); }, {{BM_GETCHECK, 0, 0}});
    Check(button, "SetState", [&] { button.SetState(TRUE); }, {{BM_SETSTATE, TRUE, 0}});
    Check(button, "SetButtonStyle", [&] { button.SetButtonStyle(BS_PUSHBUTTON, FALSE); },
          {{BM_SETSTYLE, BS_PUSHBUTTON, FALSE}});

    Recorded<CStatic> picture;
    ASSERT_TRUE(picture.Create("", WS_CHILD | SS_ICON, Place(), host, 4));
    // A shared system icon, which must not be destroyed.
    HICON icon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32512));   // IDI_APPLICATION
    Check(picture, "SetIcon", [&] { picture.SetIcon(icon); },
          {{STM_SETICON, reinterpret_cast<WPARAM>(icon), 0}});
    Check(picture, "GetIcon", [&] { picture.GetIcon(); }, {{STM_GETICON, 0, 0}});

    Recorded<CEdit> edit;
    ASSERT_TRUE(edit.Create(WS_CHILD, Place(), host, 2));
    Check(edit, "LimitText", [&] { edit.LimitText(5); }, {{EM_LIMITTEXT, 5, 0}});
    // TRUE as the third argument suppresses the scrolling, so a single message is expected. The
    // next check leaves it out and gets EM_SCROLLCARET as well.
    Check(edit, "SetSel without scrolling", [&] { edit.SetSel(1, 3, TRUE); }, {{EM_SETSEL, 1, 3}});
    Check(edit, "SetSel scrolls the caret into view", [&] { edit.SetSel(0, -1); },
          {{EM_SETSEL, 0, -1}, {EM_SCROLLCARET, 0, 0}});
    // The text travels as a pointer, so just the message and the undo flag in wParam are compared.
    Check(edit, "ReplaceSel", [&] { edit.ReplaceSel("x", TRUE); }, {{EM_REPLACESEL, TRUE, 0, kAny}});
    Check(edit, "SetReadOnly", [&] { edit.SetReadOnly(); }, {{EM_SETREADONLY, TRUE, 0}});
    Check(edit, "Copy", [&] { edit.Copy(); }, {{WM_COPY, 0, 0}});

    Recorded<CComboBox> combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, Place(), host, 3));
    // Adds the item with index 0 that the following combo box checks select, read and label.
    Check(combo, "AddString", [&] { combo.AddString("Random"); }, {{CB_ADDSTRING, 0, 0, kAny}});
    Check(combo, "SetCurSel", [&] { combo.SetCurSel(0); }, {{CB_SETCURSEL, 0, 0}});
    Check(combo, "GetCurSel", [&] { combo.GetCurSel(); }, {{CB_GETCURSEL, 0, 0}});
    // The length is asked for first, since the string needs a buffer of that size before the text
    // can be copied.
    Check(combo, "GetLBText into a CString", [&] {
        CString text;
        combo.GetLBText(0, text);
    }, {{CB_GETLBTEXTLEN, 0, 0}, {CB_GETLBTEXT, 0, 0, kAny}});
    Check(combo, "SetItemData", [&] { combo.SetItemData(0, 9); }, {{CB_SETITEMDATA, 0, 9}});
}

TEST_F(MessagesTest, CommonControls)
{
    Recorded<CSliderCtrl> slider;
    ASSERT_TRUE(slider.Create(WS_CHILD, Place(), host, 1004));
    Check(slider, "SetPos", [&] { slider.SetPos(49); }, {{TBM_SETPOS, TRUE, 49}});
    Check(slider, "GetPos", [&] { slider.GetPos(); }, {{TBM_GETPOS, 0, 0}});
    // Each end has its own message with a full-width value. Only the second one asks for a redraw,
    // so the slider is not painted with half of the new range.
    Check(slider, "SetRange sets both ends", [&] { slider.SetRange(0, 100, TRUE); },
          {{TBM_SETRANGEMIN, FALSE, 0}, {TBM_SETRANGEMAX, TRUE, 100}});
    Check(slider, "SetPageSize", [&] { slider.SetPageSize(5); }, {{TBM_SETPAGESIZE, 0, 5}});

    Recorded<CSpinButtonCtrl> spin;
    ASSERT_TRUE(spin.Create(WS_CHILD, Place(), host, 1050));
    // The 32-bit form takes the lower end in wParam and the upper end in lParam.
    Check(spin, "SetRange", [&] { spin.SetRange(0, 1000); }, {{UDM_SETRANGE32, 0, 1000}});
    Check(spin, "SetBase", [&] { spin.SetBase(10); }, {{UDM_SETBASE, 10, 0}});
    Check(spin, "SetPos", [&] { spin.SetPos(7); }, {{UDM_SETPOS32, 0, 7}});
    Check(spin, "GetPos", [&] { spin.GetPos(); }, {{UDM_GETPOS32, 0, 0}});

    Recorded<CProgressCtrl> progress;
    ASSERT_TRUE(progress.Create(WS_CHILD, Place(), host, 1013));
    // Here both ends share lParam, the lower in the low word and the upper in the high word: 0 and
    // 100 give 100 * 65536 = 6553600. Each end therefore has just 16 bits.
    Check(progress, "SetRange", [&] { progress.SetRange(0, 100); }, {{PBM_SETRANGE, 0, MAKELPARAM(0, 100)}});
    Check(progress, "SetPos", [&] { progress.SetPos(40); }, {{PBM_SETPOS, 40, 0}});

    Recorded<CTabCtrl> tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD, Place(), host, 1096));
    // The caller's text is narrow, yet the wide message is expected. The item structure is the
    // wrapper's own, so its address cannot be known here.
    Check(tabs, "InsertItem", [&] { tabs.InsertItem(0, "Distortion"); }, {{TCM_INSERTITEMW, 0, 0, kAny}});
    Check(tabs, "SetCurSel", [&] { tabs.SetCurSel(0); }, {{TCM_SETCURSEL, 0, 0}});

    Recorded<CListCtrl> list;
    // Columns need the report view. The order of the checks matters too: the column comes before
    // the item, and the item before its text and state are set.
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT, Place(), host, 1094));
    Check(list, "SetExtendedStyle", [&] { list.SetExtendedStyle(LVS_EX_FULLROWSELECT); },
          {{LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT}});
    Check(list, "InsertColumn", [&] { list.InsertColumn(0, "Index", LVCFMT_LEFT, 20); },
          {{LVM_INSERTCOLUMNW, 0, 0, kAny}});
    Check(list, "InsertItem", [&] { list.InsertItem(0, "0"); }, {{LVM_INSERTITEMW, 0, 0, kAny}});
    Check(list, "SetItemText", [&] { list.SetItemText(0, 0, "1"); }, {{LVM_SETITEMTEXTW, 0, 0, kAny}});
    Check(list, "SetItemState", [&] { list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED); },
          {{LVM_SETITEMSTATE, 0, 0, kAny}});
    Check(list, "DeleteAllItems", [&] { list.DeleteAllItems(); }, {{LVM_DELETEALLITEMS, 0, 0}});

    Recorded<CToolTipCtrl> tip;
    ASSERT_TRUE(tip.Create(host));
    Check(tip, "Activate", [&] { tip.Activate(FALSE); }, {{TTM_ACTIVATE, FALSE, 0}});
    Check(tip, "AddTool", [&] { tip.AddTool(&list, "Index", nullptr, 1); }, {{TTM_ADDTOOLW, 0, 0, kAny}});
    // The tooltip gets the address of this very structure, so the pointer is compared exactly,
    // unlike the ones that the wrappers build themselves.
    MSG relayed = {list.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {0, 0}};
    Check(tip, "RelayEvent", [&] { tip.RelayEvent(&relayed); },
          {{TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed)}});
    Check(tip, "GetToolCount", [&] { tip.GetToolCount(); }, {{TTM_GETTOOLCOUNT, 0, 0}});
}

}   // namespace

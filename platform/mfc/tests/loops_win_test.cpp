// The drawing side inside the framework's loops: a CToolTipCtrl fed by
// RelayEvent from a control's PreTranslateMessage, as the icon button and the
// link label feed theirs, shows its tip inside CDialog::DoModal (the modal
// loop must walk the pre-translation from the control up, or the tip never
// appears); and the idle time that ends temporary wrappers leaves the
// borrowed handles alone.
#include "test_app_win.h"

#include <gtest/gtest.h>

namespace {

const UINT kDialogId = 9100;
const UINT kButtonId = 9101;
const char kTipText[] = "Lock Distortion and Transparence(or Blend)";

class CTipButton : public CButton {
public:
    CToolTipCtrl* tip = nullptr;   // borrowed from the dialog
    int relayedMoves = 0;
    BOOL PreTranslateMessage(MSG* msg) noexcept override
    {
        if (tip) {
            if (msg->message == WM_MOUSEMOVE)
                ++relayedMoves;
            tip->RelayEvent(msg);
        }
        return CButton::PreTranslateMessage(msg);
    }
};

class CTipDialog : public CDialog {
public:
    CTipDialog() : CDialog(kDialogId) {}

    CTipButton button;
    CToolTipCtrl tip;
    bool tipShown = false;

    BOOL OnInitDialog() noexcept override
    {
        CDialog::OnInitDialog();
        button.SubclassDlgItem(kButtonId, this);
        tip.Create(this, TTS_ALWAYSTIP);
        tip.SetDelayTime(TTDT_INITIAL, 50);
        CRect client;
        button.GetClientRect(&client);
        tip.AddTool(&button, kTipText, &client, 1);
        tip.Activate(TRUE);
        button.tip = &tip;
        active = this;
        ::SetTimer(nullptr, 0, 50, &OnTick);
        return TRUE;
    }

    // A user's mouse comes to rest over the button: the pointer is there and
    // its move arrives as a posted message in the dialog's own loop. (Each
    // move restarts the tip's initial delay, so the pointer then stays still.)
    static void CALLBACK OnTick(HWND, UINT, UINT_PTR id, DWORD)
    {
        CTipDialog* dlg = active;
        if (dlg->ticks == 0) {
            CRect rect;
            dlg->button.GetWindowRect(&rect);
            const CPoint centre = rect.CenterPoint();
            ::SetCursorPos(centre.x, centre.y);
            ::PostMessageA(dlg->button.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(rect.Width() / 2, rect.Height() / 2));
        }
        if (::IsWindowVisible(dlg->tip.m_hWnd))
            dlg->tipShown = true;
        if (dlg->tipShown || ++dlg->ticks > 100) {   // five seconds at most
            ::KillTimer(nullptr, id);
            dlg->EndDialog(dlg->tipShown ? IDOK : IDCANCEL);
        }
    }

    static CTipDialog* active;
    int ticks = 0;
};

CTipDialog* CTipDialog::active = nullptr;

TEST(ToolTipInDoModal, RelayedMovesShowTheTip)
{
    TestApp();
    CTipDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK) << "the tip never showed";
    EXPECT_GT(dlg.button.relayedMoves, 0) << "the modal loop skipped the control's PreTranslateMessage";
    EXPECT_TRUE(dlg.tipShown);
}

TEST(IdleTime, EndsTemporaryWrappersButNotTheirHandles)
{
    CTestApp& app = TestApp();
    HMENU menu = ::CreatePopupMenu();
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HDC dc = ::CreateCompatibleDC(nullptr);
    ASSERT_NE(CMenu::FromHandle(menu), nullptr);
    ASSERT_NE(CPen::FromHandle(pen), nullptr);
    ASSERT_NE(CDC::FromHandle(dc), nullptr);
    for (LONG count = 0; app.OnIdle(count); ++count) {
    }
    EXPECT_TRUE(::IsMenu(menu));
    EXPECT_EQ(::GetObjectType(pen), DWORD(OBJ_PEN));
    EXPECT_EQ(::GetObjectType(dc), DWORD(OBJ_MEMDC));
    ::DestroyMenu(menu);
    ::DeleteObject(pen);
    ::DeleteDC(dc);
}

}   // namespace

// CDialog's modal loop and dialog data exchange: values both ways, the exact
// validation messages, the focus on the failing field, pre-translation and
// timers inside DoModal.
#include "test_app_win.h"
#include "test_resource.h"

#include <utf8names/utf8_names.h>
#include <gtest/gtest.h>

namespace {

// Messages from WM_APP up are left to applications, so this one cannot collide with those of the
// system or its controls.
const UINT WM_FINISH = WM_APP + 1;

// A control that relays mouse messages to a tool tip, as the icon button and
// the link label do, and records that pre-translation reached it.
class CRelayControl : public CWnd {
public:
    HWND hToolTip = nullptr;
    // Must be set before the first mouse message is handled, as it is used without a null check;
    // the dialog does so in OnInitDialog.
    std::vector<std::string>* walk = nullptr;
    BOOL PreTranslateMessage(MSG* pMsg) noexcept override
    {
        if (pMsg->message == WM_MOUSEMOVE) {
            walk->push_back("control");
            if (hToolTip != nullptr)
                ::SendMessageA(hToolTip, TTM_RELAYEVENT, 0, (LPARAM)pMsg);
        }
        // The base call lets the walk go on to the parent dialog; returning TRUE here would end it
        // at the control.
        return CWnd::PreTranslateMessage(pMsg);
    }
};

// One dialog plays through a whole scenario: OnInitDialog types the texts and posts the messages,
// the modal loop works through them, and the test reads the result from the fields once DoModal
// has returned.
class CExchangeDlg : public CDialog {
public:
    CExchangeDlg() : CDialog(IDD_EXCHANGE) {}

    int m_number = 5;
    CString m_name = "ab";
    int m_check = 1;
    int m_radio = 2;
    int m_combo = 1;
    int m_slider = 7;
    CRelayControl m_relay;

    // What the test types before it presses OK; null leaves the field as loaded.
    const char* numberText = nullptr;
    const char* nameText = nullptr;
    bool pressOk = true;
    bool moveMouse = false;

    // What happened.
    UINT focusAtFinish = 0;
    bool finishedOpen = false;
    std::vector<std::string> walk;

    // Runs in both directions, loading the controls when the dialog opens and storing the values
    // on OK. Each check directly follows the exchange of its field, because a failed check puts
    // the focus on the control exchanged last. The value is stored before it is checked, so "101"
    // leaves m_number at 101.
    void DoDataExchange(CDataExchange* pDX) noexcept override
    {
        DDX_Text(pDX, IDC_NUMBER, m_number);
        DDV_MinMaxInt(pDX, m_number, 0, 100);
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 5);
        DDX_Check(pDX, IDC_CHECK, m_check);
        DDX_Radio(pDX, IDC_RADIO1, m_radio);
        DDX_CBIndex(pDX, IDC_COMBO, m_combo);
        DDX_Slider(pDX, IDC_SLIDER, m_slider);
        // The first exchange attaches m_relay to the check box, so its window handle can be used
        // once CDialog::OnInitDialog has returned.
        DDX_Control(pDX, IDC_CHECK, m_relay);
    }

    BOOL OnInitDialog() noexcept override
    {
        // The strings must be in the list before the base class loads the values, since index 1
        // cannot be selected in an empty combo box.
        for (const char* item : { "a", "b", "c" })
            SendDlgItemMessageA(m_hWnd, IDC_COMBO, CB_ADDSTRING, 0, (LPARAM)item);
        SendDlgItemMessageA(m_hWnd, IDC_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, 20));
        BOOL result = CDialog::OnInitDialog();
        m_relay.walk = &walk;
        // Done after the base call, which would otherwise overwrite the typed texts with the
        // member values.
        if (numberText != nullptr)
            SetDlgItemText(IDC_NUMBER, numberText);
        if (nameText != nullptr)   // typed: UTF-16 into the box
            ::SetDlgItemTextW(m_hWnd, IDC_NAME, Utf8ToWide(nameText).c_str());
        if (moveMouse) {
            m_relay.hToolTip = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0,
                                                 m_hWnd, nullptr, nullptr, nullptr);
            ::PostMessageA(m_relay.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
        }
        // Posted, not sent, so that it is handled by the modal loop after this function has
        // returned. The order matters too: WM_FINISH comes behind OK and finds the dialog still
        // open only if OK was refused or never pressed.
        if (pressOk)
            PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, IDOK));
        PostMessage(WM_FINISH);
        return result;
    }

    BOOL PreTranslateMessage(MSG* pMsg) noexcept override
    {
        if (pMsg->message == WM_MOUSEMOVE)
            walk.push_back("dialog");
        return CDialog::PreTranslateMessage(pMsg);
    }

    LRESULT OnFinish(WPARAM, LPARAM)
    {
        // Still open after OK: note where the focus went and give up.
        finishedOpen = true;
        focusAtFinish = (UINT)::GetDlgCtrlID(::GetFocus());
        // Cancelling ends the dialog without another exchange, so the members keep what the
        // refused OK left in them.
        EndDialog(IDCANCEL);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CExchangeDlg, CDialog)
    ON_MESSAGE(WM_FINISH, OnFinish)
END_MESSAGE_MAP()

TEST(DataExchange, ValidationMessagesFocusTheFieldAndKeepTheDialogOpen)
{
    CTestApp& app = TestApp();
    struct Row {
        const char* label;
        const char* number;
        const char* name;
        const char* message;   // null: accepted
        UINT focus;
        int numberAfter;       // a value that parsed is kept even when out of range
    };
    // A text that does not parse leaves the initial 5, and 99999999999 counts as such because it
    // is beyond 2147483647. In the last two rows the name of five letters takes 11 bytes in UTF-8
    // and passes; one more space makes six characters and fails.
    const Row rows[] = {
        { "empty number", "", nullptr, "Please enter an integer.", IDC_NUMBER, 5 },
        { "not a number", "12a", nullptr, "Please enter an integer.", IDC_NUMBER, 5 },
        { "too large for an int", "99999999999", nullptr, "Please enter an integer.", IDC_NUMBER, 5 },
        { "above the range", "101", nullptr, "Please enter an integer between 0 and 100.", IDC_NUMBER, 101 },
        { "below the range", "-1", nullptr, "Please enter an integer between 0 and 100.", IDC_NUMBER, -1 },
        { "name too long", "42", "abcdef", "Please enter no more than 5 characters.", IDC_NAME, 42 },
        { "all valid, blanks around", " 42 ", "abcde", nullptr, 0, 42 },
        // Characters are counted, not UTF-8 bytes.
        { "five letters outside ASCII", "42", "\xC3\x89t\xC3\xA9\xE5\x9B\xBE\xE7\x89\x87", nullptr, 0, 42 },
        { "six letters outside ASCII", "42", "\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87",
          "Please enter no more than 5 characters.", IDC_NAME, 42 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The application object is shared by all rows and collects the message boxes, so those of
        // the row before have to go first.
        app.boxes.clear();
        CExchangeDlg dlg;
        dlg.numberText = row.number;
        dlg.nameText = row.name;
        INT_PTR result = dlg.DoModal();
        if (row.message == nullptr) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(app.boxes.empty());
            EXPECT_EQ(dlg.m_number, 42);
            EXPECT_EQ(std::string(dlg.m_name), row.name);
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(dlg.finishedOpen);
            // Asserted, because the next line reads the first element.
            ASSERT_EQ(app.boxes.size(), 1u);
            EXPECT_EQ(app.boxes[0].text, row.message);
            EXPECT_EQ(dlg.focusAtFinish, row.focus);
            EXPECT_EQ(dlg.m_number, row.numberAfter);
        }
    }
}

TEST(DataExchange, ValuesGoBothWays)
{
    // Loaded into the controls by OnInitDialog, read back unchanged by OK.
    CExchangeDlg dlg;
    dlg.m_check = 1;
    dlg.m_radio = 2;
    dlg.m_combo = 1;
    dlg.m_slider = 7;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_check, 1);
    EXPECT_EQ(dlg.m_radio, 2);
    EXPECT_EQ(dlg.m_combo, 1);
    EXPECT_EQ(dlg.m_slider, 7);
    EXPECT_EQ(dlg.m_number, 5);
    EXPECT_EQ(std::string(dlg.m_name), "ab");

    // A text outside ASCII goes into the box and comes back whole, in UTF-8.
    CExchangeDlg named;
    const std::string text = "\xC3\x89t\xC3\xA9 \xE5\x9B\xBE";
    named.m_name = text.c_str();
    EXPECT_EQ(named.DoModal(), IDOK);
    EXPECT_EQ(std::string(named.m_name), text);
}

TEST(ModalLoop, PreTranslationWalksFromTheControlUpInsideDoModal)
{
    CExchangeDlg dlg;
    // Without OK it is WM_FINISH that ends the dialog, hence IDCANCEL below. The mouse message is
    // posted before it and so is handled first.
    dlg.pressOk = false;
    dlg.moveMouse = true;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The control relays first, then its dialog sees the message.
    ASSERT_GE(dlg.walk.size(), 2u);
    EXPECT_EQ(dlg.walk[0], "control");
    EXPECT_EQ(dlg.walk[1], "dialog");
}

class CTimerDlg : public CDialog {
public:
    CTimerDlg() : CDialog(IDD_EXCHANGE) {}
    int ticks = 0;
    int kicks = 0;
    BOOL OnInitDialog() noexcept override
    {
        SetTimer(1, 10);
        return CDialog::OnInitDialog();
    }
    void OnTimer(UINT_PTR)
    {
        if (++ticks == 3) {
            // Stops the timer before the dialog ends, so that no further tick can raise the count
            // above the 3 the test expects.
            KillTimer(1);
            EndDialog(IDOK);
        }
    }
    // The modal loop sends WM_KICKIDLE when its queue runs empty; returning 0 says that there is
    // no more idle work, so the loop waits for the next message.
    LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        ++kicks;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimerDlg, CDialog)
    ON_WM_TIMER()
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

TEST(ModalLoop, TimersAndIdleRunInsideDoModal)
{
    CTimerDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.ticks, 3);
    EXPECT_GE(dlg.kicks, 1);
}

TEST(ModalLoop, OwnerIsDisabledWhileTheDialogRunsAndEnabledAfter)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                               nullptr));
    class CProbeDlg : public CDialog {
    public:
        using CDialog::CDialog;
        // Starts as TRUE so that the test fails if OnInitDialog never runs.
        BOOL ownerEnabled = TRUE;
        BOOL OnInitDialog() noexcept override
        {
            ownerEnabled = ::IsWindowEnabled(m_pParentWnd->m_hWnd);
            // Ending the dialog while it is still being set up makes DoModal return without user
            // input; the owner's state has been taken by then.
            EndDialog(IDOK);
            return TRUE;
        }
    };
    CProbeDlg dlg(IDD_EXCHANGE, &owner);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(dlg.ownerEnabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

} // namespace

namespace {

TEST(Modeless, CreateRunsOnInitDialogAndLeavesTheDialogOpen)
{
    TestApp();
    class CModeless : public CDialog {
    public:
        int inits = 0;
        BOOL OnInitDialog() noexcept override
        {
            ++inits;
            return CDialog::OnInitDialog();
        }
    };
    CModeless dlg;
    ASSERT_TRUE(dlg.Create(IDD_EXCHANGE));
    // The handler has run by the time Create returns, before any message is pumped.
    EXPECT_EQ(dlg.inits, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_hWnd), &dlg);
    EXPECT_NE(dlg.GetDlgItem(IDC_NUMBER), nullptr);
    // Handles the messages waiting after creation, to show that none of them closes the dialog.
    PumpPending();
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

} // namespace

// The canvas and size dialog of the rendered image.
#include "app/canvas_size_dlg_win.h"

#include "app/warpwright_dialog_ids.h"

#include <cstdio>

namespace {

// Checks the preview against the fields once a second.
constexpr UINT_PTR kRefreshTimer = 100;
constexpr UINT kRefreshMs = 1000;
constexpr int kSpinBase = 10;

// The value of an edit when it holds a whole number in [low, high].
bool QuietInt(const CWnd& dialog, int id, int low, int high, int& value) noexcept
{
    BOOL ok = FALSE;
    // Empty text or text that is not a number clears ok, and value then keeps what it held, so a
    // caller that passes a member carries on with the last good number.
    const int read = static_cast<int>(dialog.GetDlgItemInt(id, &ok, TRUE));
    if (!ok || read < low || read > high)
        return false;
    value = read;
    return true;
}

// Refuses margins that leave less than one column or row, focusing the
// first margin of the exhausted direction.
void DDV_MarginsLeaveImage(CDataExchange* pDX, int width, int height, const CanvasMargins& margins) noexcept
{
    // Loading the fields is never refused, nor is an exchange that has already failed. At width
    // 100, margins 60 and 40 leave 0 columns and are refused, while 60 and 39 leave one and pass.
    if (pDX->m_bFailed || !pDX->m_bSaveAndValidate || CanvasMarginsLeaveImage(width, height, margins))
        return;
    char text[200];
    std::snprintf(text, sizeof text,
                  "The margins leave no image. Left and right together must be less than %d, "
                  "top and bottom together less than %d.",
                  width, height);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    // When both directions are used up, the left margin gets the focus. This must come before
    // Fail, which sends the focus to the control recorded here.
    pDX->PrepareEditCtrl(CroppedCanvasWidth(width, margins) < 1 ? IDC_CANVAS_MARGIN_LEFT : IDC_CANVAS_MARGIN_TOP);
    pDX->Fail();
}

}  // namespace

BEGIN_MESSAGE_MAP(CCanvasSizeDlg, CDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_CANVAS_ENABLE_RESIZE, OnEnableResize)
END_MESSAGE_MAP()

CCanvasSizeDlg::CCanvasSizeDlg(CWnd* parentWnd, int left, int right, int top, int bottom, const BYTE* pixels,
                               int width, int height) noexcept
    : CDialog(IDD_CANVAS_SIZE, parentWnd),
      marginBottom(bottom),
      marginLeft(left),
      marginRight(right),
      marginTop(top),
      pixels(pixels),
      bufferWidth(width),
      bufferHeight(height)
{
    // Margins() reads the four margin members, so the output size is worked out in the body, once
    // they are all initialised.
    outputWidth = CroppedCanvasWidth(width, Margins());
    outputHeight = CroppedCanvasHeight(height, Margins());
}

// Gathers the members, not the edit fields: what the user typed shows up here after DoDataExchange
// or ReadFieldsQuietly has copied it over.
CanvasMargins CCanvasSizeDlg::Margins() const noexcept
{
    CanvasMargins margins;
    margins.left = marginLeft;
    margins.right = marginRight;
    margins.top = marginTop;
    margins.bottom = marginBottom;
    return margins;
}

// Each range check directly follows the transfer of its own field, because a failing check puts
// the focus in the edit exchanged last. The order also lets the joint margin check work on four
// values that have each passed their own range.
void CCanvasSizeDlg::DoDataExchange(CDataExchange* pDX) noexcept
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CANVAS_WIDTH, widthEdit);
    DDX_Control(pDX, IDC_CANVAS_HEIGHT, heightEdit);
    DDX_Control(pDX, IDC_CANVAS_PREVIEW, preview);
    DDX_Control(pDX, IDC_CANVAS_SPIN_TOP, spinTop);
    DDX_Control(pDX, IDC_CANVAS_SPIN_RIGHT, spinRight);
    DDX_Control(pDX, IDC_CANVAS_SPIN_LEFT, spinLeft);
    DDX_Control(pDX, IDC_CANVAS_SPIN_BOTTOM, spinBottom);
    DDX_Text(pDX, IDC_CANVAS_MARGIN_BOTTOM, marginBottom);
    DDV_MinMaxInt(pDX, marginBottom, 0, kCanvasMarginMax);
    DDX_Text(pDX, IDC_CANVAS_MARGIN_LEFT, marginLeft);
    DDV_MinMaxInt(pDX, marginLeft, 0, kCanvasMarginMax);
    DDX_Text(pDX, IDC_CANVAS_MARGIN_RIGHT, marginRight);
    DDV_MinMaxInt(pDX, marginRight, 0, kCanvasMarginMax);
    DDX_Text(pDX, IDC_CANVAS_MARGIN_TOP, marginTop);
    DDV_MinMaxInt(pDX, marginTop, 0, kCanvasMarginMax);
    DDV_MarginsLeaveImage(pDX, bufferWidth, bufferHeight, Margins());
    DDX_Check(pDX, IDC_CANVAS_ENABLE_RESIZE, resizeEnabled);
    // Loading goes past this branch, so the size edits are filled even while they are disabled.
    if (pDX->m_bSaveAndValidate && !resizeEnabled) {
        // The disabled edits show the cropped size; nothing there to check.
        if (!pDX->m_bFailed) {
            // The joint check has passed, so both sizes are at least 1: a width of 640 with
            // margins 20 and 30 gives 590. The output limits further down are not applied to a
            // cropped size.
            outputWidth = CroppedCanvasWidth(bufferWidth, Margins());
            outputHeight = CroppedCanvasHeight(bufferHeight, Margins());
        }
        return;
    }
    DDX_Text(pDX, IDC_CANVAS_HEIGHT, outputHeight);
    DDV_MinMaxInt(pDX, outputHeight, kCanvasOutputMin, kCanvasOutputMax);
    DDX_Text(pDX, IDC_CANVAS_WIDTH, outputWidth);
    DDV_MinMaxInt(pDX, outputWidth, kCanvasOutputMin, kCanvasOutputMax);
}

BOOL CCanvasSizeDlg::OnInitDialog() noexcept
{
    // Has to precede the base call, which loads the members into the fields through
    // DoDataExchange.
    if (!resizeEnabled) {
        outputWidth = CroppedCanvasWidth(bufferWidth, Margins());
        outputHeight = CroppedCanvasHeight(bufferHeight, Margins());
    }
    if (!CDialog::OnInitDialog())
        return FALSE;
    struct {
        CSpinButtonCtrl& spin;
        int position;
    } spins[] = {{spinTop, marginTop}, {spinRight, marginRight}, {spinLeft, marginLeft}, {spinBottom, marginBottom}};
    for (auto& entry : spins) {
        // The range goes in before the position, since a spin control pulls a position outside its
        // current range to the nearest end.
        entry.spin.SetRange(0, kCanvasMarginMax);
        entry.spin.SetBase(kSpinBase);
        entry.spin.SetPos(entry.position);
    }
    widthEdit.EnableWindow(resizeEnabled != 0);
    heightEdit.EnableWindow(resizeEnabled != 0);
    ShowPreview();
    // ShowPreview has already recorded the margins it drew, so the first tick has something to
    // compare with.
    SetTimer(kRefreshTimer, kRefreshMs, nullptr);
    return TRUE;
}

// Records the margins drawn, which OnTimer compares with the fields to tell whether the picture is
// out of date. The new image goes straight to the preview control and no pointer is kept here; it
// is null when there are no pixels or the size is not positive.
void CCanvasSizeDlg::ShowPreview() noexcept
{
    shownMargins = Margins();
    preview.SetPicture(MakeCanvasPreview(pixels, bufferWidth, bufferHeight, shownMargins));
}

// Margins that use up a direction show 0, not a negative number, so the unsigned cast holds: width
// 100 with margins 70 and 50 shows 0.
void CCanvasSizeDlg::ShowCroppedSize() noexcept
{
    const CanvasMargins margins = Margins();
    SetDlgItemInt(IDC_CANVAS_WIDTH, static_cast<UINT>(CroppedCanvasWidth(bufferWidth, margins)), FALSE);
    SetDlgItemInt(IDC_CANVAS_HEIGHT, static_cast<UINT>(CroppedCanvasHeight(bufferHeight, margins)), FALSE);
}

// Unlike UpdateData this shows no message and moves no focus, so it can run while the user is
// typing. Each field is judged alone; whether the margins together leave an image is not checked
// until OK.
void CCanvasSizeDlg::ReadFieldsQuietly() noexcept
{
    QuietInt(*this, IDC_CANVAS_MARGIN_BOTTOM, 0, kCanvasMarginMax, marginBottom);
    QuietInt(*this, IDC_CANVAS_MARGIN_LEFT, 0, kCanvasMarginMax, marginLeft);
    QuietInt(*this, IDC_CANVAS_MARGIN_RIGHT, 0, kCanvasMarginMax, marginRight);
    QuietInt(*this, IDC_CANVAS_MARGIN_TOP, 0, kCanvasMarginMax, marginTop);
    resizeEnabled = IsDlgButtonChecked(IDC_CANVAS_ENABLE_RESIZE) == BST_CHECKED ? 1 : 0;
    // Without resizing these edits hold the cropped size the dialog wrote itself, so there is no
    // user input to read.
    if (resizeEnabled) {
        QuietInt(*this, IDC_CANVAS_HEIGHT, kCanvasOutputMin, kCanvasOutputMax, outputHeight);
        QuietInt(*this, IDC_CANVAS_WIDTH, kCanvasOutputMin, kCanvasOutputMax, outputWidth);
    }
}

// Only the cropped size is written back: rewriting a field would undo what
// the user is typing into it.
void CCanvasSizeDlg::OnTimer(UINT_PTR eventId)
{
    if (eventId != kRefreshTimer) {
        Default();
        return;
    }
    ReadFieldsQuietly();
    // A preview visits every pixel of the buffer, so it is rebuilt only after a margin has
    // changed.
    if (Margins() == shownMargins)
        return;
    ShowPreview();
    if (!resizeEnabled)
        ShowCroppedSize();
}

void CCanvasSizeDlg::OnEnableResize()
{
    // Comes first because it refreshes resizeEnabled from the check box, and the lines below
    // depend on it. Switching resizing off replaces a typed size with the cropped one.
    ReadFieldsQuietly();
    widthEdit.EnableWindow(resizeEnabled != 0);
    heightEdit.EnableWindow(resizeEnabled != 0);
    if (!resizeEnabled)
        ShowCroppedSize();
}

void CCanvasSizeDlg::OnOK() noexcept
{
    // A refused field keeps the dialog open, with its preview intact.
    if (!UpdateData(TRUE))
        return;
    // The main frame builds its image from the buffer: the preview's is done.
    preview.SetPicture(nullptr);
    // Closes directly, since CDialog::OnOK would run the whole exchange again.
    EndDialog(IDOK);
}

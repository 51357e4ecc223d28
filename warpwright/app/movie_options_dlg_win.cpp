// The movie options dialog.
#include "app/movie_options_dlg_win.h"

#include "movie/movie_format.h"
#include "app/warpwright_dialog_ids.h"
#include "utf8names/utf8_names.h"

namespace {

const char* const kFormatNames[kMovieFormatCount] = {"Avi Movie",    "Gif Movie",     "Flash Swf Movie",
                                                     "Bmp Sequence", "Jpeg Sequence", "Gif Sequence"};

}  // namespace

BEGIN_MESSAGE_MAP(CMovieOptionsDlg, CDialog)
    ON_BN_CLICKED(IDC_MOVIE_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CMovieOptionsDlg::CMovieOptionsDlg(CWnd* parentWnd) noexcept : CDialog(IDD_MOVIE_OPTIONS, parentWnd) {}

BOOL CMovieOptionsDlg::OnInitDialog() noexcept
{
    // The list is filled before the base class selects the format in it.
    HWND formats = ::GetDlgItem(m_hWnd, IDC_MOVIE_FORMAT);
    for (const char* text : kFormatNames)
        ::SendMessageA(formats, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    return CDialog::OnInitDialog();
}

void CMovieOptionsDlg::DoDataExchange(CDataExchange* pDX) noexcept
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MOVIE_NAME, name);
    // The extension appended to the name must still fit a 256-byte buffer.
    DDV_MaxChars(pDX, name, static_cast<int>(kMaxMovieNameChars));
    DDX_Text(pDX, IDC_MOVIE_FRAMES, frames);
    DDV_MinMaxInt(pDX, frames, kMinMovieFrames, kMaxMovieFrames);
    DDX_Text(pDX, IDC_MOVIE_FPS, fps);
    DDV_MinMaxInt(pDX, fps, kMinMovieFps, kMaxMovieFps);
    DDX_CBIndex(pDX, IDC_MOVIE_FORMAT, format);
}

void CMovieOptionsDlg::OnOK() noexcept
{
    if (!UpdateData(TRUE))
        return;
    if (!MovieNameForFormat(static_cast<const char*>(name), format, storedName)) {
        AfxMessageBox("Please enter the name of the movie.", MB_ICONEXCLAMATION);
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_MOVIE_NAME));
        return;
    }
    EndDialog(IDOK);
}

void CMovieOptionsDlg::OnBrowse()
{
    // The format shown now, which may differ from the one last stored.
    const LRESULT shown = ::SendMessageA(::GetDlgItem(m_hWnd, IDC_MOVIE_FORMAT), CB_GETCURSEL, 0, 0);
    const int browseFormat = shown >= 0 && shown < kMovieFormatCount ? static_cast<int>(shown) : MOVIE_AVI;
    CFileDialog dialog(FALSE, MovieBrowseDefaultExtension(browseFormat), nullptr,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, MovieBrowseFilter(browseFormat), this);
    if (dialog.DoModal() != IDOK)
        return;
    // The chosen name is UTF-8, as the box's text is.
    ::SetDlgItemTextW(m_hWnd, IDC_MOVIE_NAME, Utf8ToWide(static_cast<const char*>(dialog.GetPathName())).c_str());
}

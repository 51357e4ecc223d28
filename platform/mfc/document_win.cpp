// CDocument: title and path, its views, saving with the save dialog, closing.
#include "mfc_private_win.h"
#include "mfc/frame_wnd_win.h"
#include "utf8names/utf8_names.h"

#include <cstring>

// Keeps a document's title, path and views in step, and runs saving and closing. AddView and
// RemoveView set the view's pointer back to the document and end in OnChangedViewList, which
// renumbers the frames or, with the last view gone and m_bAutoDelete set, closes and deletes the
// document. Saving goes through DoSave to OnSaveDocument, and SaveModified asks the user first.
// OnCloseDocument itself asks nothing, so SaveModified has to come before it, as in OnFileClose.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() noexcept = default;

CDocument::~CDocument() noexcept
{
    // Views still pointing here would reach a deleted document.
    while (!m_viewList.IsEmpty()) {
        // Detached by hand: RemoveView would call OnChangedViewList, which could start closing a
        // document already being destroyed.
        CView* pView = static_cast<CView*>(m_viewList.RemoveHead());
        pView->m_pDocument = nullptr;
    }
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) noexcept
{
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

CString AfxFullPathName(LPCTSTR lpszFileName) noexcept
{
    wchar_t full[MAX_PATH];
    DWORD n = ::GetFullPathNameW(Utf8ToWide(lpszFileName ? lpszFileName : "").c_str(), MAX_PATH, full, nullptr);
    // 0 means failure, and MAX_PATH or more that the buffer was too small. In both cases the name
    // is returned as it was given.
    return (n > 0 && n < MAX_PATH) ? CString(WideToUtf8(full).c_str()) : CString(lpszFileName);
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) noexcept
{
    m_strPathName = AfxFullPathName(lpszPathName);
    // The title is what follows the last backslash: C:\docs\a.txt gives a.txt. A path without one
    // is used whole.
    const char* name = std::strrchr(m_strPathName, '\\');
    SetTitle(name != nullptr ? name + 1 : (const char*)m_strPathName);
    if (bAddToMRU && AfxGetApp() != nullptr)
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

// ---- views ----
void CDocument::AddView(CView* pView) noexcept
{
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) noexcept
{
    POSITION pos = m_viewList.Find(pView);
    if (pos == nullptr)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    // Must stay last, since removing the last view can delete this document.
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const noexcept
{
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& rPosition) const noexcept
{
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) noexcept
{
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        // pos has moved on before OnUpdate runs, so a view that leaves the list during its update
        // does not break the walk.
        CView* pView = GetNextView(pos);
        // The sender is skipped because it made the change; a null sender updates every view.
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList() noexcept
{
    // The last view gone: the document goes too.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        // The object may be deleted on return, so nothing of it may be used afterwards.
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts() noexcept
{
    // Number the frames of this document ("title:1", "title:2") when it has
    // several, and refresh their titles.
    CPtrList frames;
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        CView* pView = GetNextView(pos);
        CFrameWnd* pFrame = pView->GetParentFrame();
        // Several views can share a frame, as in a splitter; it is counted once.
        if (pFrame != nullptr && frames.Find(pFrame) == nullptr)
            frames.AddTail(pFrame);
    }
    int nFrames = frames.GetCount();
    int i = 1;
    for (pos = frames.GetHeadPosition(); pos != nullptr;) {
        CFrameWnd* pFrame = static_cast<CFrameWnd*>(frames.GetNext(pos));
        // A single frame gets 0, three frames get 1, 2 and 3.
        pFrame->m_nWindow = nFrames > 1 ? i++ : 0;
        pFrame->OnUpdateFrameTitle(TRUE);
    }
}

// ---- overridables ----
void CDocument::DeleteContents() noexcept {}

BOOL CDocument::OnNewDocument() noexcept
{
    DeleteContents();
    m_strPathName.Empty();
    // Cleared after DeleteContents, so that a flag set while emptying the document does not
    // remain.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR) noexcept
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR) noexcept
{
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::PreCloseFrame(CFrameWnd*) noexcept {}

void CDocument::OnCloseDocument() noexcept
{
    // The document must survive the destruction of its own views.
    BOOL bAutoDelete = m_bAutoDelete;
    // With the flag off, removing the last view below cannot start a second close through
    // OnChangedViewList.
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        CView* pView = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame == nullptr) {
            RemoveView(pView);
            continue;
        }
        PreCloseFrame(pFrame);
        pFrame->DestroyWindow();
        // Only the pointer is compared, as the view may be deleted by now. Each pass takes the
        // head view off the list, so the loop comes to an end.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);   // a view that outlived its frame
    }
    // A document without auto-delete stays alive here, emptied and without views.
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg) noexcept
{
    // Only the last frame of the document asks to save it.
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        CView* pView = GetNextView(pos);
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr && pFrame != pFrameArg)
            return TRUE;
    }
    return SaveModified();
}

BOOL CDocument::SaveModified() noexcept
{
    if (!IsModified())
        return TRUE;
    // The prompt names the path, else the title, else the text for an untitled document.
    CString name = m_strPathName;
    if (name.IsEmpty())
        name = m_strTitle;
    if (name.IsEmpty())
        AfxLoadString(AFX_IDS_UNTITLED, name);
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // A cancelled file dialog or a failed write gives FALSE, which stops the closing just as
        // Cancel does.
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoFileSave() noexcept
{
    DWORD attributes = ::GetFileAttributesW(Utf8ToWide((const char*)m_strPathName).c_str());
    // No path or a read-only file leads to the file dialog. INVALID_FILE_ATTRIBUTES has every bit
    // set, so without the first test a missing file would look read-only.
    if (m_strPathName.IsEmpty() || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)))
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) noexcept
{
    CString newName = lpszPathName;
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            // Propose the title, cut before characters a file name cannot
            // take, with the template's extension.
            newName = m_strTitle;
            // "Report #2" is cut at the space to "Report", and the extension is added after the
            // cut.
            const char* bad = std::strpbrk(newName, " #%;/\\");
            if (bad != nullptr)
                newName = newName.Left((int)(bad - (const char*)newName));
            CString ext;
            if (m_pDocTemplate != nullptr && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt)
                && !ext.IsEmpty())
                newName += ext;
        }
        CWinApp* pApp = AfxGetApp();
        if (pApp == nullptr
            || !pApp->DoPromptFileName(newName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, m_pDocTemplate))
            return FALSE;
    }
    // A save into a file of its own that fails leaves no half-written file;
    // an existing file the user chose is never deleted.
    BOOL bExisted = ::GetFileAttributesW(Utf8ToWide((const char*)newName).c_str()) != INVALID_FILE_ATTRIBUTES;
    CWaitCursor wait;
    if (!OnSaveDocument(newName)) {
        if (!bExisted)
            CFile::Remove(newName);
        return FALSE;
    }
    // With bReplace FALSE a copy was written, and the document keeps its own path and title.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

// ---- commands ----
void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

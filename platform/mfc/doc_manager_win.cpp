// The application's documents: templates, opening a file once, new files,
// the file dialogs, saving and closing all.
#include "mfc_private_win.h"
#include "mfc/frame_wnd_win.h"
#include "mfc/common_dialogs_win.h"

// Routes the application's document commands through the list of templates, which give access to
// the open documents; no separate document list is kept here. Each template loads its resources
// and is then appended, so the order of registration counts: OnFileNew uses the first template,
// and OpenDocumentFile settles equal matches in favour of the earlier one. OnFileOpen gets a name
// from DoPromptFileName and passes it to OpenDocumentFile, which either activates the document
// that has the file open or lets the best template open it.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) noexcept
{
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const noexcept
{
    return m_templateList.GetHeadPosition();
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const noexcept
{
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

int CWinApp::GetOpenDocumentCount() noexcept
{
    int n = 0;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        for (POSITION docPos = pTemplate->GetFirstDocPosition(); docPos != nullptr; ++n)
            pTemplate->GetNextDoc(docPos);
    }
    return n;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) noexcept
{
    if (lpszFileName == nullptr || *lpszFileName == '\0')
        return nullptr;
    // Matching compares whole paths, so a relative name has to be made full first or an open file
    // would not be recognised.
    CString path = AfxFullPathName(lpszFileName);

    // A document that has the file open already is brought forward instead.
    CDocTemplate* pBestTemplate = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CDocument* pOpenDocument = nullptr;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(path, pOpenDocument);
        // Only this result ends the search; after a lesser match the loop goes on, since a later
        // template may have the file open.
        if (match == CDocTemplate::yesAlreadyOpen) {
            POSITION viewPos = pOpenDocument->GetFirstViewPosition();
            if (viewPos != nullptr) {
                CView* pView = pOpenDocument->GetNextView(viewPos);
                if (CFrameWnd* pFrame = pView->GetParentFrame())
                    pFrame->ActivateFrame();
            }
            return pOpenDocument;
        }
        // The test is strict: of two templates at yesAttemptForeign the first stays, while a later
        // yesAttemptNative still replaces it.
        if (match > bestMatch) {
            bestMatch = match;
            pBestTemplate = pTemplate;
        }
    }
    if (pBestTemplate == nullptr)
        return nullptr;
    return pBestTemplate->OpenDocumentFile(path);
}

void CWinApp::OnFileNew()
{
    POSITION pos = GetFirstDocTemplatePosition();
    if (pos == nullptr)
        return;
    GetNextDocTemplate(pos)->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString fileName;
    // No template is passed, so the dialog offers the all-files filter alone.
    if (!DoPromptFileName(fileName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    OpenDocumentFile(fileName);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) noexcept
{
    // The filter: the template's "filter name|*.ext", then all files.
    CString filter;
    CString defExt;
    if (pTemplate != nullptr) {
        CString filterName, filterExt;
        if (pTemplate->GetDocString(filterName, CDocTemplate::filterName) && !filterName.IsEmpty()
            && pTemplate->GetDocString(filterExt, CDocTemplate::filterExt) && !filterExt.IsEmpty()) {
            // With the name "Text (*.txt)" and the extension ".txt" this gives "Text
            // (*.txt)|*.txt|" and, without the dot, the default extension "txt".
            filter += filterName;
            filter += "|*";
            filter += filterExt;
            filter += "|";
            defExt = filterExt.Mid(1);
        }
    }
    CString allFilter;
    AfxLoadString(AFX_IDS_ALLFILTER, allFilter);
    filter += allFilter;
    filter += "|*.*||";
    CString title;
    AfxLoadString(nIDSTitle, title);

    CFileDialog dlg(bOpenFileDialog, defExt.IsEmpty() ? nullptr : (LPCTSTR)defExt, fileName,
                    lFlags, filter, m_pMainWnd);
    // The structure holds a pointer into title, so title must live until DoModal returns.
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

BOOL CWinApp::SaveAllModified() noexcept
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
        // The first template that returns FALSE stops the walk, so later ones are not asked.
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) noexcept
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

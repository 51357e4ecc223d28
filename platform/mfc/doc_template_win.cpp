// CDocTemplate and CMultiDocTemplate: making documents, frames and views
// from run-time classes, and the shared menu of their frames.
#include "mfc_private_win.h"
#include "mfc/frame_wnd_win.h"

// Builds a document, its frame and its view from run-time classes and keeps track of the open
// documents. CMultiDocTemplate::OpenDocumentFile drives this: it creates the document, has
// CreateNewFrame hand the document and view class to LoadFrame in a create context, fills or loads
// the document, and calls InitialUpdateFrame last so that the views start from finished data. The
// base class walks documents only through GetFirstDocPosition and GetNextDoc, while the list
// itself lives in the multi-document class. LoadTemplate has to run first, since titles, filters
// and the shared menu come from it.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass) noexcept
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const noexcept
{
    // The resource string holds fields divided by newlines: from "\nSheet\nSheet", index 1
    // (docName) gives "Sheet".
    return AfxExtractSubString(rString, m_strDocStrings, (int)index);
}

void CDocTemplate::LoadTemplate() noexcept
{
    if (m_strDocStrings.IsEmpty())
        AfxLoadString(m_nIDResource, m_strDocStrings);
}

void CDocTemplate::AddDocument(CDocument* pDoc) noexcept
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) noexcept
{
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() noexcept
{
    if (m_pDocClass == nullptr)
        return nullptr;
    CDocument* pDocument = DYNAMIC_DOWNCAST(CDocument, m_pDocClass->CreateObject());
    if (pDocument != nullptr)
        AddDocument(pDocument);
    return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) noexcept
{
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (m_pFrameClass == nullptr)
        return nullptr;
    CObject* pObject = m_pFrameClass->CreateObject();
    CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pObject);
    if (pFrame == nullptr) {
        // An object that is not a CFrameWnd is of no use here and has no other owner.
        delete pObject;
        return nullptr;
    }
    // A frame that fails to load destroys (and deletes) itself.
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) noexcept
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() noexcept
{
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr) {
        CDocument* pDoc = GetNextDoc(pos);
        if (!pDoc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) noexcept
{
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr) {
        // The position moves on before the document closes, since closing can take the document
        // out of the list and its position with it.
        CDocument* pDoc = GetNextDoc(pos);
        pDoc->OnCloseDocument();
    }
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) noexcept
{
    rpDocMatch = nullptr;
    POSITION pos = GetFirstDocPosition();
    while (pos != nullptr) {
        CDocument* pDoc = GetNextDoc(pos);
        // A document without a path, such as an untitled one, is not matched against the file.
        if (!pDoc->GetPathName().IsEmpty() && pDoc->GetPathName().CompareNoCase(lpszPathName) == 0) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        CString path(lpszPathName);
        // For ".txt" the last four characters of "C:\A.TXT" match, as case is ignored. The length
        // test rules out paths shorter than the extension.
        if (path.GetLength() >= ext.GetLength() && path.Right(ext.GetLength()).CompareNoCase(ext) == 0)
            return yesAttemptNative;
    }
    // An unknown extension is not refused: the template can still be picked when no other matches
    // better.
    return yesAttemptForeign;
}

// ---- the multi-document template ----
CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass) noexcept
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CMultiDocTemplate::~CMultiDocTemplate() noexcept
{
    // Windows destroys a menu together with the window it is attached to, so the handle may be
    // dead already.
    if (m_hMenuShared != nullptr && ::IsMenu(m_hMenuShared))
        ::DestroyMenu(m_hMenuShared);
}

void CMultiDocTemplate::LoadTemplate() noexcept
{
    CDocTemplate::LoadTemplate();
    // The test on m_hMenuShared keeps a second call from loading another menu over the first and
    // leaking it.
    if (m_nIDResource != 0 && m_hMenuShared == nullptr) {
        HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEA(m_nIDResource), (LPCSTR)RT_MENU);
        m_hMenuShared = ::LoadMenuA(hInst, MAKEINTRESOURCEA(m_nIDResource));
        m_hAccelTable = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(m_nIDResource));
    }
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) noexcept
{
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) noexcept
{
    CDocTemplate::RemoveDocument(pDoc);
    POSITION pos = m_docList.Find(pDoc);
    if (pos != nullptr)
        m_docList.RemoveAt(pos);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const noexcept
{
    return m_docList.GetHeadPosition();
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const noexcept
{
    return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) noexcept
{
    CString title;
    if (GetDocString(title, docName) && !title.IsEmpty()) {
        CString number;
        // With a count of 0 and the name "Sheet" the title is "Sheet1". The count rises only after
        // OnNewDocument succeeds, so the number of a failed attempt is used again.
        number.Format("%u", m_nUntitledCount + 1);
        title += number;
    } else {
        AfxLoadString(AFX_IDS_UNTITLED, title);
    }
    pDocument->SetTitle(title);
}

// Destroying the frame takes its view and, with the last view, the document;
// a document that had no view is deleted here.
void CMultiDocTemplate::DestroyFailedFrame(CFrameWnd* pFrame, CDocument* pDocument) noexcept
{
    pFrame->DestroyWindow();
    // The list is asked first because the document may have been deleted along with its frame:
    // Find compares only the pointer, and the && keeps a dead one from being used.
    if (m_docList.Find(pDocument) != nullptr && pDocument->GetFirstViewPosition() == nullptr)
        delete pDocument;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) noexcept
{
    CDocument* pDocument = CreateNewDocument();
    if (pDocument == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;   // the document outlives a failed frame
    CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
    // Restored before the later steps can fail, because DestroyFailedFrame counts on the
    // document's own setting when the last view goes.
    pDocument->m_bAutoDelete = bAutoDelete;
    if (pFrame == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        delete pDocument;
        return nullptr;
    }
    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            DestroyFailedFrame(pFrame, pDocument);
            return nullptr;
        }
        ++m_nUntitledCount;
    } else {
        CWaitCursor wait;
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            DestroyFailedFrame(pFrame, pDocument);
            return nullptr;
        }
        // The path recorded here is what MatchDocType later compares to find the file already
        // open.
        pDocument->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// Documents and views: CDocument, the multi-document template, CView,
// CScrollView, CFormView and the creation context that ties them together.
#pragma once

#include "mfc/win_app_win.h"

class CDC;
class CView;
class CFrameWnd;
class CDocTemplate;

// What a frame creates its view from.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class MFC_API CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() noexcept;
    ~CDocument() noexcept override;

    // ---- attributes ----
    const CString& GetTitle() const noexcept { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle) noexcept;
    const CString& GetPathName() const noexcept { return m_strPathName; }
    // Keeps the full path, takes the file name as title and, with
    // bAddToMRU, puts the path on the recent-file list.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) noexcept;
    CDocTemplate* GetDocTemplate() const noexcept { return m_pDocTemplate; }
    virtual BOOL IsModified() noexcept { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) noexcept { m_bModified = bModified; }

    // ---- views ----
    void AddView(CView* pView) noexcept;
    void RemoveView(CView* pView) noexcept;
    virtual POSITION GetFirstViewPosition() const noexcept;
    virtual CView* GetNextView(POSITION& rPosition) const noexcept;
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr) noexcept;
    virtual void OnChangedViewList() noexcept;
    void UpdateFrameCounts() noexcept;

    // ---- overridables ----
    virtual void DeleteContents() noexcept;
    virtual BOOL OnNewDocument() noexcept;
    // Without serialisation the base versions only reset the document; the
    // program's documents read and write their files themselves.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName) noexcept;
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName) noexcept;
    virtual void OnCloseDocument() noexcept;
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame) noexcept;
    virtual BOOL SaveModified() noexcept;
    virtual void PreCloseFrame(CFrameWnd* pFrame) noexcept;
    // Saves under lpszPathName, or under a name asked with the save dialog
    // when it is null. A file that the failed save created is removed; a file
    // that existed before is left alone.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) noexcept;
    virtual BOOL DoFileSave() noexcept;

    // ---- commands ----
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;   // borrowed: the template that made the document
    CPtrList m_viewList;                      // borrowed views (each owned by its window)
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;                // deleted when its last view goes
    BOOL m_bEmbedded = FALSE;

    DECLARE_MESSAGE_MAP()
};

class MFC_API CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                 CRuntimeClass* pViewClass) noexcept;

public:
    ~CDocTemplate() noexcept override = default;

    // The parts of the template's string resource:
    // "window\ndocument\nnew\nfilter\n.ext\ntype id\ntype name".
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const noexcept;
    virtual void LoadTemplate() noexcept;

    virtual void AddDocument(CDocument* pDoc) noexcept;
    virtual void RemoveDocument(CDocument* pDoc) noexcept;
    virtual POSITION GetFirstDocPosition() const noexcept = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const noexcept = 0;

    virtual CDocument* CreateNewDocument() noexcept;
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) noexcept;
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE) noexcept;
    virtual BOOL SaveAllModified() noexcept;
    virtual void CloseAllDocuments(BOOL bEndSession) noexcept;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) noexcept = 0;
    virtual void SetDefaultTitle(CDocument* pDocument) noexcept = 0;

    enum Confidence { noAttempt, maybeAttemptForeign, maybeAttemptNative, yesAttemptForeign,
                      yesAttemptNative, yesAlreadyOpen };
    // yesAlreadyOpen (with the document) for a path one of its documents has open.
    virtual Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) noexcept;

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};

class MFC_API CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass) noexcept;
    ~CMultiDocTemplate() noexcept override;

    void LoadTemplate() noexcept override;
    void AddDocument(CDocument* pDoc) noexcept override;
    void RemoveDocument(CDocument* pDoc) noexcept override;
    POSITION GetFirstDocPosition() const noexcept override;
    CDocument* GetNextDoc(POSITION& rPos) const noexcept override;
    // Creates document, frame and view; a path is opened (OnOpenDocument)
    // before the frame's initial update, and the frame is destroyed when
    // that fails. A null path makes a new, untitled document.
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) noexcept override;
    void SetDefaultTitle(CDocument* pDocument) noexcept override;

    void DestroyFailedFrame(CFrameWnd* pFrame, CDocument* pDocument) noexcept;

    HMENU m_hMenuShared = nullptr;    // owned: the menu of the frames while one of its documents is active
    HACCEL m_hAccelTable = nullptr;   // the accelerators of those frames
    CPtrList m_docList;               // borrowed: the open documents
    UINT m_nUntitledCount = 0;
};

// The map modes of CScrollView.
#ifndef MM_TEXT
#define MM_TEXT 1
#endif

class MFC_API CView : public CWnd {
    DECLARE_DYNAMIC(CView)
protected:
    CView() noexcept = default;

public:
    ~CView() noexcept override;

    CDocument* GetDocument() const noexcept { return m_pDocument; }

    // ---- overridables ----
    virtual void OnInitialUpdate() noexcept;
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) noexcept;
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) noexcept;
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) noexcept;
    virtual void OnPrepareDC(CDC* pDC) noexcept;
    virtual void OnDraw(CDC* pDC) noexcept = 0;

    BOOL PreCreateWindow(CREATESTRUCT& cs) noexcept override;
    void PostNcDestroy() noexcept override;
    // The view's own handlers first, then its document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) noexcept override;

    // ---- message handlers ----
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    CDocument* m_pDocument = nullptr;   // borrowed

    DECLARE_MESSAGE_MAP()
    friend class CDocument;
};

class MFC_API CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
protected:
    CScrollView() noexcept = default;

public:
    // The logical size of the view; the scroll bars appear when the client
    // area is smaller. Only MM_TEXT (pixels) is used.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = CSize(0, 0),
                        const SIZE& sizeLine = CSize(0, 0)) noexcept;
    CPoint GetScrollPosition() const noexcept;
    CSize GetTotalSize() const noexcept { return m_totalLog; }
    void ScrollToPosition(POINT pt) noexcept;

    void OnPrepareDC(CDC* pDC) noexcept override;
    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) noexcept override;

    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

protected:
    void UpdateBars() noexcept;
    void OnScroll(int nBar, UINT nSBCode) noexcept;

    int m_nMapMode = 0;
    CSize m_totalLog;
    CSize m_pageDev;
    CSize m_lineDev;
    BOOL m_bInsideUpdate = FALSE;

    DECLARE_MESSAGE_MAP()
};

// A view made of a dialog template's controls.
class MFC_API CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
protected:
    explicit CFormView(UINT nIDTemplate) noexcept;
    explicit CFormView(LPCTSTR lpszTemplateName) noexcept;

public:
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) noexcept override;
    void OnInitialUpdate() noexcept override;
    void OnDraw(CDC* pDC) noexcept override;
    BOOL PreTranslateMessage(MSG* pMsg) noexcept override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);

protected:
    LPCTSTR m_lpszTemplateName;
    CCreateContext* m_pCreateContext = nullptr;   // borrowed while Create runs

    DECLARE_MESSAGE_MAP()
};

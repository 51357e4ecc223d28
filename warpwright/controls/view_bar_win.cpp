// CViewBar: the hosted frame and its view.
#include "controls/view_bar_win.h"

IMPLEMENT_DYNAMIC(CViewBar, CResizableBarCF)

BEGIN_MESSAGE_MAP(CViewBar, CResizableBarCF)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CViewBar::CViewBar() noexcept
{
    viewFrame = DYNAMIC_DOWNCAST(CFrameWnd, RUNTIME_CLASS(CFrameWnd)->CreateObject());
}

CViewBar::~CViewBar() noexcept
{
    // A frame whose window never came to be is still ours.
    if (viewFrame != nullptr && viewFrame->m_hWnd == nullptr)
        delete viewFrame;
    viewFrame = nullptr;
}

BOOL CViewBar::CreateWithView(CWnd* parent, CRuntimeClass* viewClass, CCreateContext* context, LPCTSTR title,
                              DWORD style, UINT id) noexcept
{
    if (context != nullptr) {
        createContext = *context;
    } else {
        CWinThread* thread = AfxGetThread();
        createContext.m_pCurrentFrame =
            thread != nullptr ? DYNAMIC_DOWNCAST(CFrameWnd, thread->m_pMainWnd) : nullptr;
    }
    createContext.m_pNewViewClass = viewClass;
    return CreateBar(title, parent, id, style);
}

int CViewBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CResizableBarCF::OnCreate(lpcs) == -1)
        return -1;
    if (viewFrame == nullptr)
        return -1;
    CFrameWnd* frame = viewFrame;
    if (!frame->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, nullptr, 0,
                       &createContext)) {
        viewFrame = nullptr;   // a frame that fails to be created deletes itself
        return -1;
    }
    return 0;
}

void CViewBar::OnSize(UINT type, int cx, int cy)
{
    CResizableBarCF::OnSize(type, cx, cy);
    if (viewFrame != nullptr && viewFrame->m_hWnd != nullptr)
        viewFrame->MoveWindow(0, 0, cx, cy);
}

void CViewBar::OnDestroy()
{
    // The frame's window goes with this one's, and the frame with its window.
    if (viewFrame != nullptr && viewFrame->m_hWnd != nullptr)
        viewFrame = nullptr;
    CResizableBarCF::OnDestroy();
}

// The second DLL of the handle-map test.
#include "test_chart_win.h"

// Windows of this class give two different answers: 77 for WM_TEST_CLASS_PROC comes from this
// procedure, while 1035 for WM_TEST_OBJECT_MAP comes from a CTestChart's message map.
static LRESULT CALLBACK TestChartProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TEST_CLASS_PROC)
        return 77;
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

BOOL RegisterTestChartClass()
{
    WNDCLASSA wc{};
    // Looked up from an address inside this module, so it names the DLL and not the executable;
    // the reference count stays as it was.
    HINSTANCE hInst = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         (LPCSTR)&TestChartProc, &hInst);
    // Registering the same name twice would fail, so a repeated call succeeds here.
    if (::GetClassInfoA(hInst, "MfcTestChart", &wc))
        return TRUE;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = &TestChartProc;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.lpszClassName = "MfcTestChart";
    return ::RegisterClassA(&wc) != 0;
}

CWnd* TestChartLookUp(HWND hWnd)
{
    return CWnd::FromHandlePermanent(hWnd);
}

BEGIN_MESSAGE_MAP(CTestChart, CWnd)
    ON_MESSAGE(WM_TEST_OBJECT_MAP, OnObjectMessage)
END_MESSAGE_MAP()

LRESULT CTestChart::OnObjectMessage(WPARAM, LPARAM)
{
    return 1035;
}

void CTestChart::NotifyParent()
{
    GetParent()->SendMessage(WM_USER + 11, 0, 0);
}

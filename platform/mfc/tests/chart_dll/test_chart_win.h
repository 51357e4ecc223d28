// A window class and a CWnd class living in a DLL of their own, as the chart
// control's do, for the test of the shared handle map.
#pragma once

#include "mfc/mfc_win.h"

#if defined(TEST_CHART_BUILDING)
#define TEST_CHART_API __declspec(dllexport)
#else
#define TEST_CHART_API __declspec(dllimport)
#endif

// Answers of the class's own window procedure and of the object's map.
#define WM_TEST_CLASS_PROC (WM_USER + 12)
#define WM_TEST_OBJECT_MAP (WM_USER + 11)

// Registers "MfcTestChart" in the DLL (a global class, usable by any module).
TEST_CHART_API BOOL RegisterTestChartClass();
// The object the DLL's own code finds for the window.
TEST_CHART_API CWnd* TestChartLookUp(HWND hWnd);

class TEST_CHART_API CTestChart : public CWnd {
public:
    LRESULT OnObjectMessage(WPARAM, LPARAM);
    // Tells the parent that the curve changed, as the chart does.
    void NotifyParent();
    DECLARE_MESSAGE_MAP()
};

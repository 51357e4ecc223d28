// chartwell10: the curve chart control. CChart is a window of the class
// "Chartwell" with one curve (CChartSeries) over two axes (CChartAxis) of
// 0..100; key points of the curve can be dragged with the mouse, after which
// the chart sends WM_CHART_CURVE_EDITED to its parent.
#pragma once

#include "mfc/mfc_win.h"

#include <string>
#include <vector>

#if defined(CHARTWELL_BUILDING_DLL)
#define CHARTWELL_API __declspec(dllexport)
#else
#define CHARTWELL_API __declspec(dllimport)
#endif

// Sent (not posted) to the parent after each edit by mouse: wParam is the
// chart's control id, lParam 0.
#define WM_CHART_CURVE_EDITED (WM_USER + 11)

// The window class, registered as a global class by the first chart object.
#define CHARTWELL_CLASS_NAME "Chartwell"

struct CChartPoint {
    double x;
    double y;
};

class CHARTWELL_API CChartAxis {
public:
    // Tick marks and their numbers along the axis; on at first.
    void SetMarkersVisible(bool visible) noexcept { markers = visible; }
    bool AreMarkersVisible() const noexcept { return markers; }

private:
    bool markers = true;
};

class CHARTWELL_API CChartSeries {
public:
    void SetLabel(const char* text) noexcept { label = text ? text : ""; }
    const char* GetLabel() const noexcept { return label.c_str(); }

    // The drawn curve: what SetData gave, or 101 samples (x = 0..100) that
    // follow the key points once there are any.
    int GetSampleCount() const noexcept { return int(samples.size()); }
    // Sample i; false (out untouched) outside 0..count-1.
    bool GetSample(int index, CChartPoint& out) const noexcept;

    int GetKeyPointNum() const noexcept { return int(keys.size()); }
    bool GetKeyPoint(int index, CChartPoint& out) const noexcept;

private:
    friend class CChart;
    std::string label;
    std::vector<CChartPoint> samples;
    std::vector<CChartPoint> keys;   // sorted by x, within the axes
};

class CHARTWELL_API CChart : public CWnd {
public:
    CChart() noexcept;
    ~CChart() noexcept override;

    // Drops the curve, its key points and label; markers and legend stay.
    void ResetAll() noexcept;
    // The curve `series` (only 0 exists) becomes these points; the axis
    // indexes must be 0. Key points stay. False for a null or empty list or
    // another index.
    BOOL SetData(const CChartPoint* points, int count, int series, int xAxis, int yAxis, bool redraw) noexcept;
    // The editable key points of curve `series`; its samples then follow
    // them. Coordinates are clamped to the axes and sorted by x.
    BOOL SetKeyData(const CChartPoint* points, int count, int series, int xAxis, int yAxis) noexcept;

    // Null for an index other than 0, or before any data.
    CChartSeries* GetCurve(int index) noexcept;
    CChartAxis* GetXAxis(int index) noexcept;
    CChartAxis* GetYAxis(int index) noexcept;
    // A box naming the curve in the plot's top left corner; on at first.
    void SetLegendVisible(bool visible) noexcept;
    bool IsLegendVisible() const noexcept { return legend; }

    // Paints the chart into any device context, `width` by `height`.
    void Draw(HDC dc, int width, int height) noexcept;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);

    DECLARE_MESSAGE_MAP()

private:
    void Resample() noexcept;
    void EndDrag() noexcept;

    CChartSeries curve;
    bool hasCurve = false;
    CChartAxis xAxis, yAxis;
    bool legend = true;
    int dragIndex = -1;      // the key point under the mouse, -1 when none
    bool dragMoved = false;  // the drag has changed the curve
};

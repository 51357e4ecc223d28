// CChart: the "Chartwell" window, its drawing and the dragging of key points.
#include "chartwell10/chartwell_win.h"

#include <windowsx.h>

#include <cstdio>
#include <string>

#include "chartwell10/chart_curve.h"
#include "chartwell10/chart_geometry.h"
#include "utf8names/utf8_names.h"

using chartwell::ChartXY;

namespace {

// Shows one curve and lets its key points be dragged. SetKeyData normalises keys and derives the
// samples from them, while SetData supplies samples alone; Draw paints whichever samples are
// there, with the keys on top. A press sets dragIndex, each move changes that key and resamples,
// and EndDrag tells the parent once if anything moved. Points cross between the public and the
// inner type by pointer casts, which is why their sizes must match.
static_assert(sizeof(CChartPoint) == sizeof(ChartXY), "the public and the inner point are one layout");

const COLORREF kBackground = RGB(255, 255, 255);
const COLORREF kFrame = RGB(192, 192, 192);
const COLORREF kAxis = RGB(0, 0, 0);
const COLORREF kCurveColour = RGB(0, 0, 255);
const COLORREF kKeyColour = RGB(255, 0, 0);
const int kKeyHalf = 2;        // key points are 5 x 5 squares
const int kTickStep = 10;      // a tick every 10 units, a number every 50
const int kTickLength = 4;

// The window class whose procedure is the framework's: every message of a
// chart goes through its CChart object.
void RegisterChartClass() noexcept
{
    // The class must belong to the module this code is linked into, which need not be the program
    // itself, so the module is looked up by the address of this function. Its reference count is
    // left alone, so there is nothing to release.
    HINSTANCE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&RegisterChartClass), &module);
    WNDCLASSA wc{};
    // Every chart's constructor comes here; from the second one on, the class is already there.
    if (::GetClassInfoA(module, CHARTWELL_CLASS_NAME, &wc))
        return;
    // The layout depends on the client size, so a change of width or height has to repaint the
    // whole window, not just the strip uncovered.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hInstance = module;
    wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = CHARTWELL_CLASS_NAME;
    ::RegisterClassA(&wc);
}

// Owns a GDI object for one scope and keeps it selected. The destructor puts the old object back
// first, because a pen or brush must not be deleted while a context still has it selected. Nested
// holders on one context must end in reverse order, as scopes do.
class ScopedGdi {
public:
    ScopedGdi(HDC dc, HGDIOBJ object) : dc(dc), object(object), old(::SelectObject(dc, object)) {}
    ~ScopedGdi()
    {
        ::SelectObject(dc, old);
        ::DeleteObject(object);
    }
    // A copy would delete the same object twice.
    ScopedGdi(const ScopedGdi&) = delete;
    ScopedGdi& operator=(const ScopedGdi&) = delete;

private:
    HDC dc;
    HGDIOBJ object;
    HGDIOBJ old;
};

// LineTo leaves out the end point, so callers pass one pixel beyond the last one they want drawn.
void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

} // namespace

// On a bad index out keeps its former value.
bool CChartSeries::GetSample(int index, CChartPoint& out) const noexcept
{
    if (index < 0 || index >= GetSampleCount())
        return false;
    out = samples[size_t(index)];
    return true;
}

// A curve given only through SetData has no keys, so every index fails here until a press on the
// curve creates some.
bool CChartSeries::GetKeyPoint(int index, CChartPoint& out) const noexcept
{
    if (index < 0 || index >= GetKeyPointNum())
        return false;
    out = keys[size_t(index)];
    return true;
}

BEGIN_MESSAGE_MAP(CChart, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CChart::CChart() noexcept
{
    RegisterChartClass();
}

CChart::~CChart() noexcept
{
    // Destroyed while the object is still a CChart, so the messages sent during destruction still
    // reach its own handlers.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CChart::ResetAll() noexcept
{
    // Comes before the curve is cleared: dragIndex must not outlive the keys it points into, and a
    // parent told of the edit can still read the edited curve.
    EndDrag();
    curve = CChartSeries();
    hasCurve = false;
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

BOOL CChart::SetData(const CChartPoint* points, int count, int series, int xIndex, int yIndex, bool redraw) noexcept
{
    if (points == nullptr || count <= 0 || series != 0 || xIndex != 0 || yIndex != 0)
        return FALSE;
    // The keys stay as they are. While there are any, the next Resample, such as during a drag,
    // replaces these samples.
    curve.samples.assign(points, points + count);
    hasCurve = true;
    if (redraw && m_hWnd != nullptr)
        Invalidate(FALSE);
    return TRUE;
}

BOOL CChart::SetKeyData(const CChartPoint* points, int count, int series, int xIndex, int yIndex) noexcept
{
    if (points == nullptr || count <= 0 || series != 0 || xIndex != 0 || yIndex != 0)
        return FALSE;
    // The new keys may be fewer or in another order, so an index from a running drag would no
    // longer fit.
    EndDrag();
    ChartXY kept[chartwell::kMaxKeyPoints];
    // Keys (50, 200), (10, 5), (50, 7) become (10, 5), (50, 100): sorted, clamped, and the later
    // point at x = 50 dropped. The samples then stay at 5 up to x = 10 and at 100 from x = 50.
    const int n = chartwell::NormaliseKeyPoints(reinterpret_cast<const ChartXY*>(points), count, kept);
    curve.keys.clear();
    for (int i = 0; i < n; ++i)
        curve.keys.push_back({kept[i].x, kept[i].y});
    hasCurve = true;
    Resample();
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
    return TRUE;
}

CChartSeries* CChart::GetCurve(int index) noexcept
{
    // There is no curve to hand out before the first data or after ResetAll.
    return index == 0 && hasCurve ? &curve : nullptr;
}

CChartAxis* CChart::GetXAxis(int index) noexcept
{
    return index == 0 ? &xAxis : nullptr;
}

CChartAxis* CChart::GetYAxis(int index) noexcept
{
    return index == 0 ? &yAxis : nullptr;
}

void CChart::SetLegendVisible(bool visible) noexcept
{
    legend = visible;
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CChart::Resample() noexcept
{
    // Without keys the samples came from SetData and must be kept.
    if (curve.keys.empty())
        return;
    ChartXY samples[chartwell::kCurveSamples];
    chartwell::ResampleKeyPoints(reinterpret_cast<const ChartXY*>(curve.keys.data()), int(curve.keys.size()),
                                 samples);
    curve.samples.assign(reinterpret_cast<const CChartPoint*>(samples),
                         reinterpret_cast<const CChartPoint*>(samples) + chartwell::kCurveSamples);
}

// ---- drawing

void CChart::Draw(HDC dc, int width, int height) noexcept
{
    // The mouse handlers derive the same area from the client size, so a key is grabbed where it
    // is drawn.
    const chartwell::PlotArea area = chartwell::PlotAreaOf(width, height);
    RECT all = {0, 0, width, height};
    HBRUSH background = ::CreateSolidBrush(kBackground);
    ::FillRect(dc, &all, background);
    ::DeleteObject(background);

    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kAxis);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    {
        ScopedGdi pen(dc, ::CreatePen(PS_SOLID, 1, kFrame));
        // With the empty brush Rectangle draws just the outline. The axes come afterwards and
        // cover its left and bottom edges.
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, area.left, area.top, area.right, area.bottom);
        ::SelectObject(dc, oldBrush);
    }
    {
        ScopedGdi pen(dc, ::CreatePen(PS_SOLID, 1, kAxis));
        // bottom is exclusive, so the axis lies on the row where PixelY puts the value 0.
        const int x0 = area.left, y0 = area.bottom - 1;
        Line(dc, x0, area.top, x0, y0 + 1);
        Line(dc, x0, y0, area.right, y0);
        char text[8];
        for (int v = 0; v <= 100; v += kTickStep) {
            if (xAxis.AreMarkersVisible()) {
                const int px = chartwell::PixelX(area, v);
                Line(dc, px, y0, px, y0 + kTickLength);
                if (v % 50 == 0) {
                    std::snprintf(text, sizeof text, "%d", v);
                    // A box 30 pixels wide centred on the tick; a wider number is not clipped.
                    RECT r = {px - 15, y0 + kTickLength, px + 15, height};
                    ::DrawTextA(dc, text, -1, &r, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
                }
            }
            if (yAxis.AreMarkersVisible()) {
                const int py = chartwell::PixelY(area, v);
                Line(dc, x0 - kTickLength, py, x0, py);
                if (v % 50 == 0) {
                    std::snprintf(text, sizeof text, "%d", v);
                    RECT r = {0, py - 8, x0 - kTickLength - 1, py + 8};
                    ::DrawTextA(dc, text, -1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
                }
            }
        }
    }
    if (hasCurve && !curve.samples.empty()) {
        ScopedGdi pen(dc, ::CreatePen(PS_SOLID, 1, kCurveColour));
        std::vector<POINT> line;
        // Samples from SetData are stored unchecked, so they are clamped here. The keys below need
        // no clamping: normalising and dragging both keep them on the axes.
        for (const CChartPoint& p : curve.samples)
            line.push_back({chartwell::PixelX(area, chartwell::ClampToAxis(p.x)),
                            chartwell::PixelY(area, chartwell::ClampToAxis(p.y))});
        ::Polyline(dc, line.data(), int(line.size()));
        HBRUSH keyBrush = ::CreateSolidBrush(kKeyColour);
        for (const CChartPoint& k : curve.keys) {
            const int px = chartwell::PixelX(area, k.x), py = chartwell::PixelY(area, k.y);
            // FillRect leaves out the right and bottom edges, hence the + 1: a key at pixel 50
            // covers 48 to 52.
            RECT r = {px - kKeyHalf, py - kKeyHalf, px + kKeyHalf + 1, py + kKeyHalf + 1};
            ::FillRect(dc, &r, keyBrush);
        }
        ::DeleteObject(keyBrush);
    }
    if (legend && hasCurve) {
        // The label is UTF-8: drawn and measured through the wide calls, so
        // that a name outside the code page shows whole.
        const std::wstring label = curve.label.empty() ? std::wstring(L"curve") : Utf8ToWide(curve.label);
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, label.c_str(), int(label.size()), &extent);
        // The 30 extra pixels are 28 for the line sample before the text and 2 behind it; the
        // height leaves 2 pixels above and below the text.
        RECT box = {area.left + 6, area.top + 4, area.left + 6 + 30 + extent.cx, area.top + 8 + extent.cy};
        ScopedGdi pen(dc, ::CreatePen(PS_SOLID, 1, kAxis));
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
        ::Rectangle(dc, box.left, box.top, box.right, box.bottom);
        ::SelectObject(dc, oldBrush);
        {
            ScopedGdi curvePen(dc, ::CreatePen(PS_SOLID, 1, kCurveColour));
            const int mid = (box.top + box.bottom) / 2;
            Line(dc, box.left + 4, mid, box.left + 24, mid);
        }
        ::TextOutW(dc, box.left + 28, box.top + 2, label.c_str(), int(label.size()));
    }
    ::SelectObject(dc, oldFont);
}

void CChart::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Drawn off screen and copied once, so dragging does not flicker.
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, client.right, client.bottom);
    // If memory runs short for the off-screen bitmap, the chart is drawn straight to the window,
    // with flicker but complete.
    if (memory != nullptr && bitmap != nullptr) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        Draw(memory, client.right, client.bottom);
        ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
    } else {
        Draw(dc, client.right, client.bottom);
    }
    if (bitmap != nullptr)
        ::DeleteObject(bitmap);
    if (memory != nullptr)
        ::DeleteDC(memory);
    ::EndPaint(m_hWnd, &ps);
}

BOOL CChart::OnEraseBkgnd(CDC*)
{
    return TRUE;   // painting covers every pixel
}

LRESULT CChart::OnPrintClient(WPARAM wParam, LPARAM)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // The sender supplies the context in wParam and keeps it, so there is no BeginPaint here and
    // nothing to release.
    Draw(reinterpret_cast<HDC>(wParam), client.right, client.bottom);
    return 0;
}

// ---- editing

void CChart::OnLButtonDown(UINT, CPoint point)
{
    if (!hasCurve || curve.samples.empty())
        return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const chartwell::PlotArea area = chartwell::PlotAreaOf(client.right, client.bottom);
    if (curve.keys.empty()) {
        // A curve shown without key points can be dragged all the same: it
        // is taken where it was pressed.
        ChartXY keys[3];
        int grabbed = -1;
        const int n = chartwell::KeyPointsAtPress(area, reinterpret_cast<const ChartXY*>(curve.samples.data()),
                                                  int(curve.samples.size()), point.x, point.y, keys, grabbed);
        if (n == 0)
            return;
        // The samples are left alone for now, so a mere click does not change the curve's shape.
        // The first real move resamples it through these two or three keys.
        for (int i = 0; i < n; ++i)
            curve.keys.push_back({keys[i].x, keys[i].y});
        dragIndex = grabbed;
        dragMoved = false;
        ::SetCapture(m_hWnd);
        Invalidate(FALSE);
        return;
    }
    const int hit = chartwell::HitKeyPoint(area, reinterpret_cast<const ChartXY*>(curve.keys.data()),
                                           int(curve.keys.size()), point.x, point.y);
    if (hit < 0)
        return;
    dragIndex = hit;
    // Cleared at each press, so a click without movement reports no edit to the parent. The
    // capture taken next keeps moves coming when the pointer leaves the window; ValueX and ValueY
    // then clamp them to the axes.
    dragMoved = false;
    ::SetCapture(m_hWnd);
}

void CChart::OnMouseMove(UINT, CPoint point)
{
    if (dragIndex < 0)
        return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const chartwell::PlotArea area = chartwell::PlotAreaOf(client.right, client.bottom);
    const ChartXY* keys = reinterpret_cast<const ChartXY*>(curve.keys.data());
    const ChartXY moved = chartwell::DraggedKeyPoint(keys, int(curve.keys.size()), dragIndex,
                                                     chartwell::ValueX(area, point.x),
                                                     chartwell::ValueY(area, point.y));
    CChartPoint& key = curve.keys[size_t(dragIndex)];
    // Moves that change nothing, such as dragging an end key purely sideways, neither resample nor
    // count as an edit.
    if (moved.x == key.x && moved.y == key.y)
        return;
    key = {moved.x, moved.y};
    dragMoved = true;
    // No normalising is needed first: DraggedKeyPoint has kept the key between its neighbours.
    Resample();
    Invalidate(FALSE);
}

void CChart::OnLButtonUp(UINT, CPoint)
{
    EndDrag();
}

void CChart::OnCaptureChanged(CWnd*)
{
    // Capture can be lost without a button release, for instance to another window. The drag then
    // ends the same way and keeps the position reached.
    EndDrag();
}

void CChart::EndDrag() noexcept
{
    if (dragIndex < 0)
        return;
    dragIndex = -1;   // first: releasing the capture comes back here
    // When the capture has already gone elsewhere, it is not this window's to release.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (dragMoved) {
        dragMoved = false;
        // SendMessage returns only after the parent has handled it. The drag state is already
        // cleared, so the parent may call SetKeyData or ResetAll from its handler without a second
        // report.
        CWnd* parent = GetParent();
        if (parent != nullptr)
            parent->SendMessage(WM_CHART_CURVE_EDITED, WPARAM(GetDlgCtrlID()), 0);
    }
}

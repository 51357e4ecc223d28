// The chart in a test window under Wine: key points set by the program, a
// key point dragged with mouse messages, the parent told once per edit, and
// the markers and legend switches seen in the pixels.
#include "chartwell10/chartwell_win.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "chartwell10/chart_geometry.h"

namespace {

constexpr UINT kChartId = 1001;
constexpr int kWidth = 238, kHeight = 150;

// The parent: counts the edits the chart reports.
class ChartHost : public CWnd {
public:
    std::vector<WPARAM> edits;   // wParam of each report
    // What the curve held when the report came.
    std::vector<double> sampleAtReport;
    CChart* chart = nullptr;
    LRESULT OnCurveEdited(WPARAM wParam, LPARAM)
    {
        edits.push_back(wParam);
        CChartPoint p{};
        chart->GetCurve(0)->GetSample(50, p);
        sampleAtReport.push_back(p.y);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ChartHost, CWnd)
    ON_MESSAGE(WM_CHART_CURVE_EDITED, OnCurveEdited)
END_MESSAGE_MAP()

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "chart host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  20, 20, 320, 240, nullptr, nullptr));
        ASSERT_TRUE(chart.Create(CHARTWELL_CLASS_NAME, "", WS_CHILD | WS_VISIBLE,
                                 CRect(10, 10, 10 + kWidth, 10 + kHeight), &host, kChartId));
        host.chart = &chart;
        area = chartwell::PlotAreaOf(kWidth, kHeight);
    }
    void TearDown() override { host.DestroyWindow(); }

    LPARAM At(double x, double y) const
    {
        return MAKELPARAM(chartwell::PixelX(area, x), chartwell::PixelY(area, y));
    }
    // Presses at (x0, y0), moves through each step and lets go at the last.
    void Drag(double x0, double y0, const std::vector<CChartPoint>& path)
    {
        chart.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x0, y0));
        for (const CChartPoint& p : path)
            chart.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(p.x, p.y));
        const CChartPoint& last = path.empty() ? CChartPoint{x0, y0} : path.back();
        chart.SendMessage(WM_LBUTTONUP, 0, At(last.x, last.y));
    }
    double Sample(int i)
    {
        CChartPoint p{-1, -1};
        EXPECT_TRUE(chart.GetCurve(0)->GetSample(i, p));
        EXPECT_EQ(p.x, double(i));
        return p.y;
    }
    // The chart's drawing as 32-bit pixels.
    std::vector<DWORD> Pixels()
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        chart.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        ::GdiFlush();
        std::vector<DWORD> pixels(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + kWidth * kHeight);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::DeleteObject(bitmap);
        return pixels;
    }
    static int Differences(const std::vector<DWORD>& a, const std::vector<DWORD>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i];
        return n;
    }

    ChartHost host;
    CChart chart;
    chartwell::PlotArea area;
};

TEST_F(ChartTest, IsAFrameworkWindowOfItsOwnClass)
{
    char name[32] = "";
    ::GetClassNameA(chart.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, CHARTWELL_CLASS_NAME);
    EXPECT_EQ(CWnd::FromHandlePermanent(chart.m_hWnd), &chart);
    EXPECT_EQ(chart.GetDlgCtrlID(), int(kChartId));
    EXPECT_EQ(chart.GetCurve(0), nullptr);   // no data yet
    EXPECT_NE(chart.GetXAxis(0), nullptr);
    EXPECT_EQ(chart.GetXAxis(1), nullptr);
}

TEST_F(ChartTest, SamplesFollowTheKeyPoints)
{
    std::vector<CChartPoint> line(101);
    for (int i = 0; i <= 100; ++i)
        line[size_t(i)] = {double(i), 100.0 - i};
    ASSERT_TRUE(chart.SetData(line.data(), 101, 0, 0, 0, true));
    EXPECT_EQ(chart.GetCurve(0)->GetSampleCount(), 101);
    EXPECT_EQ(chart.GetCurve(0)->GetKeyPointNum(), 0);
    EXPECT_EQ(Sample(30), 70.0);

    const CChartPoint loop[] = {{0, 0}, {25, 55}, {50, 100}, {75, 55}, {100, 0}};
    ASSERT_TRUE(chart.SetKeyData(loop, 5, 0, 0, 0));
    ASSERT_EQ(chart.GetCurve(0)->GetKeyPointNum(), 5);
    for (const CChartPoint& k : loop)
        EXPECT_NEAR(Sample(int(k.x)), k.y, 1e-9) << k.x;
    CChartPoint k{};
    EXPECT_TRUE(chart.GetCurve(0)->GetKeyPoint(2, k));
    EXPECT_EQ(k.x, 50);
    EXPECT_EQ(k.y, 100);
    EXPECT_FALSE(chart.GetCurve(0)->GetKeyPoint(5, k));

    // Wrong indexes and empty lists are refused and change nothing.
    EXPECT_FALSE(chart.SetKeyData(loop, 0, 0, 0, 0));
    EXPECT_FALSE(chart.SetKeyData(loop, 5, 1, 0, 0));
    EXPECT_FALSE(chart.SetData(nullptr, 101, 0, 0, 0, true));
    EXPECT_EQ(chart.GetCurve(0)->GetKeyPointNum(), 5);

    chart.ResetAll();
    EXPECT_EQ(chart.GetCurve(0), nullptr);
    EXPECT_TRUE(host.edits.empty());   // the program's own changes are not edits
}

TEST_F(ChartTest, DraggingAKeyPointMovesItAndReportsOnceAtTheEnd)
{
    const CChartPoint six[] = {{0, 0}, {20, 20}, {40, 40}, {60, 60}, {80, 80}, {100, 100}};
    ASSERT_TRUE(chart.SetKeyData(six, 6, 0, 0, 0));
    chart.GetCurve(0)->SetLabel("curve 1");

    // The point at (40, 40) up to about (50, 90) in three steps.
    Drag(40, 40, {{42, 60}, {46, 80}, {50, 90}});
    ASSERT_EQ(host.edits.size(), 1u);
    EXPECT_EQ(host.edits[0], WPARAM(kChartId));
    CChartPoint k{};
    ASSERT_TRUE(chart.GetCurve(0)->GetKeyPoint(2, k));
    EXPECT_NEAR(k.x, 50, 1.0);
    EXPECT_NEAR(k.y, 90, 1.0);
    EXPECT_NEAR(Sample(int(k.x)), k.y, 1.0);   // the curve goes through it
    EXPECT_GT(Sample(45), 45);                 // and rose around it
    EXPECT_EQ(Sample(20), 20);                 // the others stayed
    EXPECT_NEAR(host.sampleAtReport[0], Sample(50), 1e-9);   // resampled before the report

    // A second edit, dragged far below the axis: clamped to 0, one more report.
    Drag(80, 80, {{80, 50}, {80, -40}});
    ASSERT_EQ(host.edits.size(), 2u);
    ASSERT_TRUE(chart.GetCurve(0)->GetKeyPoint(4, k));
    EXPECT_EQ(k.y, 0);
    for (int i = 0; i <= 100; ++i) {
        EXPECT_GE(Sample(i), 0.0) << i;
        EXPECT_LE(Sample(i), 100.0) << i;
    }

    // A click that moves nothing, and a press beside every point, are no edits.
    Drag(0, 0, {});
    Drag(30, 90, {{10, 10}});
    EXPECT_EQ(host.edits.size(), 2u);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ChartTest, ACurveWithoutKeyPointsIsDraggedWhereItIsPressed)
{
    // The curve as the program first shows it: data alone, no key points.
    std::vector<CChartPoint> identity(101);
    for (int i = 0; i <= 100; ++i)
        identity[size_t(i)] = {double(i), double(i)};
    ASSERT_TRUE(chart.SetData(identity.data(), 101, 0, 0, 0, true));

    // A press beside the curve takes nothing.
    Drag(50, 80, {{50, 90}});
    EXPECT_TRUE(host.edits.empty());
    EXPECT_EQ(Sample(50), 50.0);

    Drag(50, 50, {{50, 65}, {50, 80}});
    ASSERT_EQ(host.edits.size(), 1u);
    EXPECT_NEAR(Sample(50), 80, 1.0);   // the curve goes where it was dragged
    EXPECT_EQ(Sample(0), 0.0);          // and keeps its ends
    EXPECT_EQ(Sample(100), 100.0);
    EXPECT_EQ(chart.GetCurve(0)->GetKeyPointNum(), 3);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ChartTest, LosingTheMouseEndsTheEdit)
{
    const CChartPoint two[] = {{0, 0}, {100, 100}};
    ASSERT_TRUE(chart.SetKeyData(two, 2, 0, 0, 0));
    chart.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
    EXPECT_EQ(::GetCapture(), chart.m_hWnd);
    chart.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(100, 50));
    ::ReleaseCapture();   // another window takes the mouse
    EXPECT_EQ(host.edits.size(), 1u);
    chart.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(100, 10));   // no longer dragging
    CChartPoint k{};
    chart.GetCurve(0)->GetKeyPoint(1, k);
    EXPECT_NEAR(k.y, 50, 1.0);
    chart.SendMessage(WM_LBUTTONUP, 0, At(100, 10));
    EXPECT_EQ(host.edits.size(), 1u);
}

TEST_F(ChartTest, MarkersAndLegendSwitchesChangeThePixels)
{
    const CChartPoint diagonal[] = {{0, 0}, {100, 100}};
    ASSERT_TRUE(chart.SetKeyData(diagonal, 2, 0, 0, 0));
    chart.GetCurve(0)->SetLabel("curve 1");
    const std::vector<DWORD> all = Pixels();

    chart.GetXAxis(0)->SetMarkersVisible(false);
    const std::vector<DWORD> noX = Pixels();
    chart.GetYAxis(0)->SetMarkersVisible(false);
    const std::vector<DWORD> noMarkers = Pixels();
    chart.SetLegendVisible(false);
    const std::vector<DWORD> bare = Pixels();
    EXPECT_GT(Differences(all, noX), 20);
    EXPECT_GT(Differences(noX, noMarkers), 20);
    EXPECT_GT(Differences(noMarkers, bare), 20);

    // Without markers and legend the margins are plain white, and the
    // diagonal runs from corner to corner of the plot in the curve's blue.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < area.left - 3; ++x)   // the key points reach 2 pixels out
            ASSERT_EQ(bare[size_t(y * kWidth + x)] & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
    const DWORD blue = 0x0000FF;   // 0x00RRGGBB in a 32-bit DIB
    for (int v = 10; v <= 90; v += 10) {
        const int px = chartwell::PixelX(area, v), py = chartwell::PixelY(area, v);
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
            found = found || (bare[size_t((py + dy) * kWidth + px)] & 0xFFFFFF) == blue;
        EXPECT_TRUE(found) << v;
    }

    chart.GetXAxis(0)->SetMarkersVisible(true);
    chart.GetYAxis(0)->SetMarkersVisible(true);
    chart.SetLegendVisible(true);
    EXPECT_EQ(Differences(all, Pixels()), 0);
}

// A label outside the code page (Latin beyond cp1252 and Chinese) shows in
// the legend as the wide call draws it in the chart's font.
TEST_F(ChartTest, LegendLabelOutsideTheCodePageShowsWhole)
{
    const CChartPoint flat[] = {{0, 0}, {100, 0}};   // along the bottom, away from the legend
    ASSERT_TRUE(chart.SetKeyData(flat, 2, 0, 0, 0));
    chart.GetCurve(0)->SetLabel("\xC3\x89t\xC3\xA9 \xC5\x90 \xE5\x9B\xBE\xE7\x89\x87");   // "Été Ő 图片"
    const wchar_t wide[] = L"\u00C9t\u00E9 \u0150 \u56FE\u7247";
    const std::vector<DWORD> shown = Pixels();

    // The oracle: the wide text alone in black on white, in the same font.
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, wide, int(wcslen(wide)), &extent);
    ASSERT_GT(extent.cx, 0);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), extent.cx, -extent.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    RECT all = {0, 0, extent.cx, extent.cy};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::TextOutW(dc, 0, 0, wide, int(wcslen(wide)));
    ::GdiFlush();
    const DWORD* oracle = static_cast<const DWORD*>(bits);

    // The legend's text starts 28 pixels into its box, which lies 6 and 4
    // pixels into the plot.
    const int left = area.left + 6 + 28, top = area.top + 4 + 2;
    ASSERT_LE(left + extent.cx, kWidth);
    int inked = 0, differing = 0;
    for (int y = 0; y < extent.cy; ++y)
        for (int x = 0; x < extent.cx; ++x) {
            const bool want = (oracle[y * extent.cx + x] & 0xFFFFFF) != 0xFFFFFF;
            const bool got = (shown[size_t((top + y) * kWidth + left + x)] & 0xFFFFFF) != 0xFFFFFF;
            inked += want;
            differing += want != got;
        }
    ::SelectObject(dc, oldBitmap);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    EXPECT_GT(inked, 20) << "the oracle drew no text";
    EXPECT_EQ(differing, 0) << "the legend's text differs from the wide call's";
    // The box closes right after the text: 30 pixels beside it.
    EXPECT_EQ(shown[size_t((area.top + 4 + 1) * kWidth + area.left + 6 + 30 + extent.cx - 1)] & 0xFFFFFF, 0u)
        << "the legend's box is not as wide as the text";
}

} // namespace

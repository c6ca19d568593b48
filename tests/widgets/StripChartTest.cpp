/*
 * Drives a StripChart through gtest with real Qt events. One fixture shows the widget and counts
 * its paint events, to check that BeginUpdate/EndUpdate brackets hold painting back until the
 * outermost EndUpdate. Other tests feed mouse gestures through QTest and read back axis limits,
 * the cursor index and emitted signals. A second fixture renders the chart off screen with
 * RenderImage and scans pixels for the channel colour, and a parameterised suite paints empty,
 * inverted and huge ranges with infinite and NaN values present. The remaining tests cover the
 * bounded point buffer, a cursor that follows its point as old points drop out, and the clipboard
 * copy.
 */
#include "StripChart.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Public so the fixture can read it and reset it to zero between phases.
    int paints = 0;

protected:
    // Returning false lets every event, paint included, go on to the chart, so counting does not
    // change what is drawn.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A shown chart of 600 x 260 with a paint counter and five seconds of axis.
class StripChartFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_chart.resize(600, 260);
        m_chart.SetXRange(0, 5000);
        m_chart.SetYRange(0, 120);
        m_chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_chart));
        // The filter is installed only after the window is exposed, and Settle then clears the
        // count, so the paints of the first show are never counted.
        m_chart.installEventFilter(&m_counter);
        Settle();
    }
    // Lets every pending paint happen, then starts counting afresh.
    void Settle() {
        // The second pass handles events posted while the first ran, such as a paint queued by an
        // update, before the count is reset.
        QApplication::processEvents();
        QApplication::processEvents();
        m_counter.paints = 0;
    }
    // Runs the same two passes as Settle, but returns the paints seen since the last reset instead
    // of clearing them.
    int PaintsAfterEvents() {
        QApplication::processEvents();
        QApplication::processEvents();
        return m_counter.paints;
    }
    StripChart m_chart;
    PaintCounter m_counter;
};

TEST_F(StripChartFixture, NestedBracketsPaintOnceAtOutermostEnd) {
    // Each processEvents inside the loop gives the widget a chance to paint early. The test
    // expects zero paints after the inner EndUpdate, at depth 1, and exactly one after the outer
    // one, at depth 0; that single paint also covers the SetYRange change.
    m_chart.BeginUpdate();
    m_chart.BeginUpdate();
    for (int i = 0; i < 50; ++i) {
        m_chart.AddValue(0, i * 100.0, i);
        QApplication::processEvents(); // a live loop handles events between values
    }
    m_chart.SetYRange(-10, 60);
    m_chart.EndUpdate();
    EXPECT_EQ(PaintsAfterEvents(), 0) << "painted inside the outer bracket";
    EXPECT_EQ(m_chart.UpdateDepth(), 1);
    m_chart.EndUpdate();
    EXPECT_EQ(PaintsAfterEvents(), 1);
    EXPECT_EQ(m_chart.UpdateDepth(), 0);
}

// An empty bracket has nothing changed, so its EndUpdate must not schedule a paint.
TEST_F(StripChartFixture, BracketWithoutChangePaintsNothing) {
    m_chart.BeginUpdate();
    m_chart.EndUpdate();
    EXPECT_EQ(PaintsAfterEvents(), 0);
}

TEST_F(StripChartFixture, UnmatchedEndIsIgnored) {
    // The depth never goes below zero: the stray EndUpdate leaves it at 0, so the next BeginUpdate
    // raises it to 1 and its EndUpdate releases the paint.
    m_chart.EndUpdate();
    EXPECT_EQ(m_chart.UpdateDepth(), 0);
    m_chart.BeginUpdate(); // a following bracket still holds the paint back
    m_chart.AddValue(0, 10, 1);
    EXPECT_EQ(PaintsAfterEvents(), 0);
    m_chart.EndUpdate();
    EXPECT_EQ(PaintsAfterEvents(), 1);
}

TEST_F(StripChartFixture, ChangeOutsideBracketPaints) {
    m_chart.AddValue(0, 10, 1);
    // The check is only a lower bound, so any number of paints from one change passes.
    EXPECT_GE(PaintsAfterEvents(), 1);
}

TEST_F(StripChartFixture, TrackingKeepsSpanAndStopsWhenUserScrolls) {
    // The fixture's axis is 0..5000 ms. A value at 7000 ms moves the window while keeping its 5000
    // ms span, giving 2000..7000.
    m_chart.AddValue(0, 7000, 1);
    EXPECT_DOUBLE_EQ(m_chart.XMaximum(), 7000);
    EXPECT_DOUBLE_EQ(m_chart.XMinimum(), 2000);

    m_chart.SetTool(StripChart::Tool::Scroll);
    const QRect plot = m_chart.PlotArea(m_chart.rect());
    // Dragging right by a fifth of the plot width moves the view back by a fifth of 5000 ms, so
    // the minimum goes from 2000 to about 1000. The 20 ms tolerance covers pixel rounding.
    QTest::mousePress(&m_chart, Qt::LeftButton, {}, plot.center());
    QTest::mouseMove(&m_chart, plot.center() + QPoint(plot.width() / 5, 0));
    QTest::mouseRelease(&m_chart, Qt::LeftButton, {}, plot.center() + QPoint(plot.width() / 5, 0));
    EXPECT_NEAR(m_chart.XMinimum(), 1000, 20); // dragged right by a fifth of the span
    const double scrolledMax = m_chart.XMaximum();
    // After a scroll the chart stops following new values, so a value at 9000 ms leaves the
    // maximum where the drag put it.
    m_chart.AddValue(0, 9000, 2);
    EXPECT_DOUBLE_EQ(m_chart.XMaximum(), scrolledMax) << "followed while the user looks back";

    // Switching back to the plot tool resumes following: 9500 becomes the maximum and the span is
    // again 5000.
    m_chart.SetTool(StripChart::Tool::Plot);
    m_chart.AddValue(0, 9500, 3);
    EXPECT_DOUBLE_EQ(m_chart.XMaximum(), 9500);
    EXPECT_DOUBLE_EQ(m_chart.XMaximum() - m_chart.XMinimum(), 5000);
}

TEST_F(StripChartFixture, LeftClickInCursorModePicksNearestPoint) {
    // Eleven points 500 ms apart, from 0 to 5000 ms, one on each tenth of the axis.
    for (int i = 0; i <= 10; ++i)
        m_chart.AddValue(0, i * 500.0, i);
    QSignalSpy pressed(&m_chart, &StripChart::MousePressed);
    QSignalSpy moved(&m_chart, &StripChart::CursorChanged);
    m_chart.SetTool(StripChart::Tool::Cursor);
    const QRect plot = m_chart.PlotArea(m_chart.rect());
    // 3/10 of the way along the axis: the point at 1500 ms, index 3.
    QTest::mouseClick(&m_chart, Qt::LeftButton, {},
                      QPoint(plot.left() + int(plot.width() * 0.31), plot.center().y()));
    // The click at 0.31 of the width lands at 1550 ms, which is nearer to 1500 than to 2000, so
    // index 3 is picked. One MousePressed and one CursorChanged then carry the button and the new
    // index.
    EXPECT_EQ(m_chart.CursorIndex(), 3);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 3);

    m_chart.SetCursorIndex(99); // clamped to the points held
    // Eleven points give indices 0..10, so 99 is clamped to 10.
    EXPECT_EQ(m_chart.CursorIndex(), 10);
}

TEST_F(StripChartFixture, PlotModeLeavesCursorToOwner) {
    m_chart.AddValue(0, 100, 1);
    QSignalSpy pressed(&m_chart, &StripChart::MousePressed);
    // Under the default plot tool a click only reports MousePressed, and the cursor stays at -1,
    // meaning none.
    QTest::mouseClick(&m_chart, Qt::RightButton, {}, m_chart.PlotArea(m_chart.rect()).center());
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(m_chart.CursorIndex(), -1);
}

TEST_F(StripChartFixture, ZoomBoxBecomesAxisLimits) {
    m_chart.SetTool(StripChart::Tool::ZoomBox);
    const QRect plot = m_chart.PlotArea(m_chart.rect());
    // The box corners sit at a quarter and at half of the plot in both directions. On x 0..5000
    // that is 1250..2500. On y 0..120, with pixel rows growing downward, the quarter row is 90 and
    // the half row is 60.
    const QPoint from(plot.left() + plot.width() / 4, plot.top() + plot.height() / 4);
    const QPoint to(plot.left() + plot.width() / 2, plot.top() + plot.height() / 2);
    QSignalSpy axes(&m_chart, &StripChart::AxesChanged);
    QTest::mousePress(&m_chart, Qt::RightButton, {}, from);
    QTest::mouseMove(&m_chart, to);
    QTest::mouseRelease(&m_chart, Qt::RightButton, {}, to);
    // Releasing the box emits AxesChanged once and sets both ranges from it.
    EXPECT_EQ(axes.count(), 1);
    EXPECT_NEAR(m_chart.XMinimum(), 1250, 20);
    EXPECT_NEAR(m_chart.XMaximum(), 2500, 20);
    EXPECT_NEAR(m_chart.YMinimum(), 60, 1);
    EXPECT_NEAR(m_chart.YMaximum(), 90, 1);

    // A box of a few pixels is no zoom.
    QTest::mousePress(&m_chart, Qt::RightButton, {}, from);
    // A drag of 2 x 2 pixels emits no AxesChanged, so the count stays at 1.
    QTest::mouseRelease(&m_chart, Qt::RightButton, {}, from + QPoint(2, 2));
    EXPECT_EQ(axes.count(), 1);
}

TEST(StripChartBuffer, StaysBounded) {
    // No window is shown here; the buffer is exercised without any painting.
    StripChart chart;
    chart.SetBufferSize(1000);
    for (int i = 0; i < 5000; ++i)
        chart.AddValue(0, i, i);
    // 5000 values fed into a buffer of 1000 keep the newest 1000, at times 4000..4999, so the
    // oldest value held is 4000.
    EXPECT_EQ(chart.PointCount(), 1000);
    EXPECT_DOUBLE_EQ(chart.Value(0, 0), 4000);
}

// Painting: values land where the y axis says, and no range or value can
// break the drawing.
class StripChartPicture : public ::testing::Test {
protected:
    void SetUp() override {
        m_chart.resize(500, 240);
        // The grid is turned off so no grid line crosses the scanned column.
        m_chart.SetGridStyle(Qt::NoPen);
        m_chart.SetChannelColor(0, QColor(255, 0, 0));
        m_chart.SetChannelWidth(0, 2);
        m_chart.SetXRange(0, 1000);
    }
    // The pixel rows of the plot area where channel 0's colour appears in the middle column.
    QVector<int> RedRows(const QImage& image) const {
        const QRect plot = m_chart.PlotArea(m_chart.rect());
        QVector<int> rows;
        // The scan runs top to bottom, so rows come out in rising order and front and back are the
        // upper and lower edges of the line.
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            if (image.pixelColor(plot.center().x(), y) == QColor(255, 0, 0))
                rows.append(y);
        return rows;
    }
    StripChart m_chart;
};

TEST_F(StripChartPicture, ValueIsDrawnAtItsHeight) {
    m_chart.SetYRange(0, 120);
    for (int i = 0; i <= 10; ++i)
        m_chart.AddValue(0, i * 100.0, 30);
    // Converted to RGB32 so pixel colours are compared in one fixed format.
    const QImage image = m_chart.RenderImage(m_chart.size()).convertToFormat(QImage::Format_RGB32);
    const QVector<int> rows = RedRows(image);
    ASSERT_FALSE(rows.isEmpty());
    const QRect plot = m_chart.PlotArea(m_chart.rect());
    // A value of 30 on a 0..120 axis is a quarter of the height up from the bottom row. The 1.5 px
    // tolerance covers the 2 px line width and rounding.
    const double expected = plot.bottom() - 0.25 * plot.height();
    EXPECT_NEAR((rows.front() + rows.back()) / 2.0, expected, 1.5);
}

TEST_F(StripChartPicture, HiddenChannelIsNotDrawn) {
    m_chart.AddValue(0, 500, 60);
    m_chart.AddValue(0, 600, 60);
    // The points exist, but with the channel hidden no red pixel may appear in the column.
    m_chart.SetChannelVisible(0, false);
    EXPECT_TRUE(RedRows(m_chart.RenderImage(m_chart.size())).isEmpty());
}

struct RangeCase {
    const char* name;
    double xMin, xMax, yMin, yMax;
};
// gtest uses PrintTo to show a failing parameter by its case name instead of its raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class StripChartRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(StripChartRanges, PaintsAxesWithoutFault) {
    // Each case sets its ranges after the data, cursor and marker, so painting meets the case's
    // axes with every extreme value present.
    const RangeCase& c = GetParam();
    StripChart chart;
    chart.resize(400, 200);
    chart.SetChannelColor(0, QColor(255, 0, 0));
    const double inf = std::numeric_limits<double>::infinity();
    // The x times come from PointCount, so the seven values land at 0, 100, ... 600 ms, infinities
    // and NaN included.
    for (double v : {0.0, 50.0, 1e300, -1e300, inf, -inf, std::nan("")})
        chart.AddValue(0, chart.PointCount() * 100.0, v);
    chart.SetTool(StripChart::Tool::Cursor);
    chart.SetCursorIndex(2);
    chart.AddMarkerLine(200);
    chart.SetXRange(c.xMin, c.xMax);
    chart.SetYRange(c.yMin, c.yMax);
    chart.SetLegendVisible(true);
    const QImage image = chart.RenderImage(chart.size());
    ASSERT_FALSE(image.isNull());
    // The frame of the plot area is drawn in every case.
    const QRect plot = chart.PlotArea(chart.rect());
    // The left edge of the plot area at mid-height must be the palette's Dark colour, which shows
    // the frame was drawn even when the ranges are empty, inverted or huge.
    EXPECT_EQ(image.pixel(plot.left(), plot.center().y()),
              chart.palette().color(QPalette::Dark).rgb());
}

// The lambda labels each run with its case name.
INSTANTIATE_TEST_SUITE_P(
    Cases, StripChartRanges,
    ::testing::Values(RangeCase{"Normal", 0, 1000, 0, 120}, RangeCase{"EmptyY", 0, 1000, 50, 50},
                      RangeCase{"InvertedY", 0, 1000, 120, -120},
                      RangeCase{"EmptyX", 300, 300, 0, 120},
                      RangeCase{"InvertedX", 1000, 0, 0, 120}, RangeCase{"AllEmpty", 0, 0, 0, 0},
                      RangeCase{"TimesBeyondAnyClock", -1e300, 1e300, -1e300, 1e300}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace

namespace {
TEST(StripChartCursor, FollowsItsPointWhileOldPointsLeave) {
    StripChart chart;
    // A buffer of four holds times 0, 10, 20 and 30 ms, so point 1 is at 10 ms.
    chart.SetBufferSize(4);
    for (int i = 0; i < 4; ++i)
        chart.AddValue(0, i * 10.0, i);
    chart.SetCursorIndex(1); // the point at 10 ms
    QSignalSpy moved(&chart, &StripChart::CursorChanged);
    // Adding 40 ms drops the point at 0 and shifts every index down by one. The cursor stays on 10
    // ms, now at index 0, and CursorChanged fires.
    chart.AddValue(0, 40, 4);
    EXPECT_EQ(chart.CursorIndex(), 0);
    EXPECT_DOUBLE_EQ(chart.PointTime(chart.CursorIndex()), 10.0);
    chart.AddValue(0, 50, 5); // the cursor's point leaves the buffer
    // The cursor's point is gone, so the cursor becomes -1, with a second signal.
    EXPECT_EQ(chart.CursorIndex(), -1);
    EXPECT_EQ(moved.count(), 2);
    // With no cursor set, a further shift keeps it at -1.
    chart.AddValue(0, 60, 6);
    EXPECT_EQ(chart.CursorIndex(), -1);
}

TEST(StripChartOutput, ClipboardGetsTheChartPicture) {
    StripChart chart;
    chart.resize(320, 180);
    chart.SetChannelColor(0, QColor(255, 0, 0));
    chart.SetXRange(0, 100);
    chart.AddValue(0, 0, 60);
    chart.AddValue(0, 100, 60);
    // The clipboard is cleared first, so any image found afterwards must come from
    // CopyToClipboard.
    QApplication::clipboard()->clear();
    chart.CopyToClipboard();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), chart.RenderImage(chart.size()).size());
    // Both sides are converted to RGB32 so the comparison is of pixels, not of image format.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
              chart.RenderImage(chart.size()).convertToFormat(QImage::Format_RGB32));
}
} // namespace

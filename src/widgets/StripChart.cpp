/*
 * Draws a time chart of several channels from a point buffer and lets the user move a cursor,
 * scroll or zoom it. Every data or setting change goes through Changed. Changed repaints at once,
 * or, between BeginUpdate and EndUpdate, only when the outermost batch ends. Render lays out the
 * plot area with PlotArea and then draws the axes, the channel traces (reduced by DecimateMinMax
 * and drawn by DrawTrace), the markers, the cursor and the legend. paintEvent, RenderImage and
 * CopyToClipboard all go through Render. While tracking is on and the user has not scrolled or
 * zoomed, each new point drags the x axis along with it.
 */
#include "StripChart.h"

#include "ScaleRange.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Farthest a line point may lie outside the plot area; values far off the
// axis are drawn towards it, never with coordinates the painter cannot take.
constexpr double FarOutside = 1.0e5;

// Example: for a plot from 10 to 300, y = +inf and a finite 1e9 both become 100300; NaN is not
// above 0, so it goes to the low side at -99990.
double ClampPixel(double v, double low, double high) {
    if (!std::isfinite(v))
        return v > 0 ? high + FarOutside : low - FarOutside;
    return std::clamp(v, low - FarOutside, high + FarOutside);
}
// A time as its label; times a clock cannot show (beyond some hundred
// thousand years, or not a number) give an empty label rather than an
// overflowing conversion.
QString TimeLabel(double msecs, const QString& format) {
    constexpr double Limit = 8.64e15;
    if (!std::isfinite(msecs) || std::fabs(msecs) > Limit)
        return QString();
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(msecs))).toString(format);
}

// Draws one channel's reduced points (pixel coordinates, in x order). Where
// neighbouring points lie in the same or the next pixel column the trace is a
// vertical run in that column: those runs are filled as rectangles of the
// line's width, which looks the same as a stroked line there and costs a
// fraction of it. Points further apart are joined by smooth stroked lines.
void DrawTrace(QPainter& p, const QVector<QPointF>& points, const QColor& color, int width) {
    if (points.isEmpty())
        return;
    // A single point has no neighbour to join, so it is drawn as a round dot of the line width.
    if (points.size() == 1) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(points.front());
        return;
    }
    QVector<QRectF> runs;
    QVector<QLineF> lines;
    // NaN marks that no run is open; it never equals a column, so the first pair always starts a
    // new run.
    double runColumn = std::numeric_limits<double>::quiet_NaN();
    double runTop = 0, runBottom = 0;
    const double half = width / 2.0;
    auto closeRun = [&]() {
        // The rectangle is centred on the middle of the column and grown by half the line width on
        // every side.
        if (!std::isnan(runColumn))
            runs.append(
                QRectF(runColumn + 0.5 - half, runTop - half, width, runBottom - runTop + width));
        runColumn = std::numeric_limits<double>::quiet_NaN();
    };
    for (int i = 1; i < points.size(); ++i) {
        const QPointF& a = points[i - 1];
        const QPointF& b = points[i];
        const double ca = std::floor(a.x());
        const double cb = std::floor(b.x());
        // Example: points at x 3.2 and 4.9 lie in neighbouring columns (3 and 4) and form a run in
        // column 4; points at 3.2 and 5.1 are two columns apart and become a stroked line.
        if (cb - ca > 1.0) {
            closeRun();
            lines.append(QLineF(a, b));
            continue;
        }
        const double top = std::min(a.y(), b.y());
        const double bottom = std::max(a.y(), b.y());
        // A pair whose later point falls in the open run's column widens that run; otherwise the
        // run is closed and a new one is opened in the later point's column.
        if (cb != runColumn) {
            closeRun();
            runColumn = cb;
            runTop = top;
            runBottom = bottom;
        } else {
            runTop = std::min(runTop, top);
            runBottom = std::max(runBottom, bottom);
        }
    }
    closeRun();
    if (!runs.isEmpty()) {
        // Runs are pixel-aligned rectangles, so antialiasing is turned off for them and back on
        // for the sloped lines.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRects(runs.constData(), int(runs.size()));
        p.setBrush(Qt::NoBrush);
    }
    if (!lines.isEmpty()) {
        p.setRenderHint(QPainter::Antialiasing, true);
        QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.drawLines(lines.constData(), int(lines.size()));
    }
}
} // namespace

StripChart::StripChart(QWidget* parent) : QWidget(parent) {
    // The opaque-paint attribute lets Qt skip erasing the background; Render fills the whole
    // rectangle itself before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

void StripChart::BeginUpdate() {
    ++m_updateDepth;
}

void StripChart::EndUpdate() {
    // An unmatched EndUpdate is ignored, so the depth never goes negative.
    if (m_updateDepth == 0)
        return;
    // Only the outermost EndUpdate repaints, and only if something changed during the batch.
    if (--m_updateDepth == 0 && m_dirty) {
        m_dirty = false;
        update();
    }
}

void StripChart::Changed() {
    if (m_updateDepth > 0) {
        m_dirty = true;
        return;
    }
    update();
}

// --- data ---------------------------------------------------------------------

void StripChart::SetBufferSize(int points) {
    m_data.SetCapacity(points);
    // If the buffer holds fewer points afterwards, the cursor is pulled back to the last one, or
    // to -1 when the buffer is empty.
    m_cursorIndex = std::min(m_cursorIndex, m_data.Count() - 1);
    Changed();
}

void StripChart::Clear() {
    m_data.Clear();
    m_cursorIndex = -1;
    Changed();
}

int StripChart::AddPoint(double msecs) {
    // This is checked before appending, because the count equals the capacity only before the
    // point goes in; the code then treats the oldest point as dropped.
    const bool dropsOldest = m_data.Count() == m_data.Capacity();
    const int index = m_data.AppendPoint(msecs);
    if (dropsOldest && m_cursorIndex >= 0) {
        // The cursor stays on its point while older points leave the buffer.
        --m_cursorIndex;
        emit CursorChanged(m_cursorIndex);
    }
    // The axis follows the stored time of the new point, read back through its index.
    FollowNewest(m_data.X(index));
    Changed();
    return index;
}

void StripChart::SetValue(int channel, int index, double value) {
    if (m_data.SetValue(channel, index, value))
        Changed();
}

void StripChart::SetCurrentValue(int channel, double value) {
    SetValue(channel, m_data.Count() - 1, value);
}

void StripChart::AddValue(int channel, double msecs, double value) {
    // Batching makes the new point and its value cost one repaint instead of two.
    BeginUpdate();
    SetValue(channel, AddPoint(msecs), value);
    EndUpdate();
}

void StripChart::FollowNewest(double msecs) {
    // Tracking moves the axis only when the point lies past its right end; a scrolled or zoomed
    // view, or a NaN time, leaves the axis alone.
    if (!m_xTracking || m_userMoved || !(msecs > m_xMax))
        return;
    const double span = m_xMax - m_xMin;
    if (!(span > 0))
        return;
    // The span is kept: a 60000 ms window ending at 1000000 moves to 940001..1000001 for a point
    // at 1000001.
    m_xMax = msecs;
    m_xMin = msecs - span;
}

// --- channels -------------------------------------------------------------------

void StripChart::SetChannelColor(int channel, const QColor& color) {
    if (!ValidChannel(channel))
        return;
    m_channels[channel].color = color;
    Changed();
}

QColor StripChart::ChannelColor(int channel) const {
    // An unset (invalid) colour resolves to the palette's text colour at the time it is asked for.
    return ValidChannel(channel) ? Resolved(m_channels[channel].color, QPalette::Text) : QColor();
}

void StripChart::SetChannelWidth(int channel, int width) {
    if (!ValidChannel(channel))
        return;
    m_channels[channel].width = std::clamp(width, 1, 16);
    Changed();
}

int StripChart::ChannelWidth(int channel) const {
    return ValidChannel(channel) ? m_channels[channel].width : 0;
}

void StripChart::SetChannelTitle(int channel, const QString& title) {
    if (!ValidChannel(channel))
        return;
    m_channels[channel].title = title;
    Changed();
}

QString StripChart::ChannelTitle(int channel) const {
    return ValidChannel(channel) ? m_channels[channel].title : QString();
}

void StripChart::SetChannelVisible(int channel, bool visible) {
    // Unchanged visibility returns early without a repaint.
    if (!ValidChannel(channel) || m_channels[channel].visible == visible)
        return;
    m_channels[channel].visible = visible;
    Changed();
}

bool StripChart::IsChannelVisible(int channel) const {
    return ValidChannel(channel) && m_channels[channel].visible;
}

// --- axes ------------------------------------------------------------------------

void StripChart::SetXRange(double minMsecs, double maxMsecs) {
    // Non-finite ends are refused, and the previous range stays.
    if (!std::isfinite(minMsecs) || !std::isfinite(maxMsecs))
        return;
    m_xMin = minMsecs;
    m_xMax = maxMsecs;
    // An explicit range clears the scrolled state, so tracking may move the axis again.
    m_userMoved = false;
    Changed();
}

void StripChart::SetXRange(const QDateTime& from, const QDateTime& to) {
    SetXRange(double(from.toMSecsSinceEpoch()), double(to.toMSecsSinceEpoch()));
}

void StripChart::SetXMinimum(double msecs) {
    // Keeps the current span and moves only its start.
    SetXRange(msecs, msecs + (m_xMax - m_xMin));
}

void StripChart::SetXTitle(const QString& title) {
    m_xTitle = title;
    Changed();
}

void StripChart::SetXLabelFormat(const QString& format) {
    m_xFormat = format;
    Changed();
}

void StripChart::SetXMajorTicks(int count) {
    m_xMajor = std::clamp(count, 2, 50);
    Changed();
}

void StripChart::SetXTracking(bool on) {
    m_xTracking = on;
    Changed();
}

void StripChart::SetYRange(double minimum, double maximum) {
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    m_yMin = minimum;
    m_yMax = maximum;
    Changed();
}

void StripChart::SetYTitle(const QString& title) {
    m_yTitle = title;
    Changed();
}

void StripChart::SetYMajorTicks(int count) {
    m_yMajor = std::clamp(count, 2, 50);
    Changed();
}

void StripChart::SetYLabelDecimals(int decimals) {
    m_yDecimals = std::clamp(decimals, 0, 6);
    Changed();
}

void StripChart::SetGridStyle(Qt::PenStyle style) {
    m_gridStyle = style;
    Changed();
}

void StripChart::SetLegendVisible(bool visible) {
    m_legendVisible = visible;
    Changed();
}

void StripChart::SetLegendWidth(int width) {
    m_legendWidth = std::clamp(width, 40, 1000);
    Changed();
}

// --- cursor and markers --------------------------------------------------------------

void StripChart::SetTool(Tool tool) {
    m_tool = tool;
    // Switching tools ends any drag in progress, so no zoom box is left drawn.
    m_dragging = false;
    if (tool == Tool::Plot)
        m_userMoved = false; // back to following the newest point
    Changed();
}

void StripChart::SetCursorIndex(int index) {
    // Example: with 10 points, 25 becomes 9 and -7 becomes -1 (no cursor); with no points, any
    // index gives -1.
    index = m_data.Count() == 0 ? -1 : std::clamp(index, -1, m_data.Count() - 1);
    if (index == m_cursorIndex)
        return;
    m_cursorIndex = index;
    Changed();
    // The signal comes after the index is stored, so handlers already see the new value.
    emit CursorChanged(index);
}

void StripChart::SetCursorChannel(int channel) {
    if (!ValidChannel(channel))
        return;
    m_cursorChannel = channel;
    Changed();
}

void StripChart::SetCursorColor(const QColor& color) {
    m_cursorColor = color;
    Changed();
}

QColor StripChart::CursorColor() const {
    return Resolved(m_cursorColor, QPalette::Highlight);
}

void StripChart::AddMarkerLine(double msecs) {
    if (!std::isfinite(msecs))
        return;
    m_markers.append(msecs);
    Changed();
}

void StripChart::ClearMarkerLines() {
    if (m_markers.isEmpty())
        return;
    m_markers.clear();
    Changed();
}

QColor StripChart::Resolved(const QColor& color, QPalette::ColorRole role) const {
    return color.isValid() ? color : palette().color(role);
}

// --- painting ----------------------------------------------------------------------------

QRect StripChart::PlotArea(const QRect& target, QPaintDevice* device) const {
    // The margins depend on the font, the titles and the label widths, so the plot rectangle is
    // worked out anew for each render and for each mouse handler.
    const QFontMetrics fm(font(), device);
    const ScaleRange y(m_yMin, m_yMax);
    // Only the two end labels are measured for the left margin.
    const int labelWidth = std::max(fm.horizontalAdvance(TickLabel(y.Low(), m_yDecimals)),
                                    fm.horizontalAdvance(TickLabel(y.High(), m_yDecimals)));
    // The epoch time, formatted in the label format, gives a sample width; half a label may
    // overhang the right edge.
    const int timeWidth = fm.horizontalAdvance(
        QDateTime::fromMSecsSinceEpoch(0).toString(m_xFormat.isEmpty() ? "hh:mm:ss" : m_xFormat));
    const int left = 6 + (m_yTitle.isEmpty() ? 0 : fm.height() + 4) + labelWidth + 6;
    const int bottom = 6 + fm.height() + (m_xTitle.isEmpty() ? 0 : fm.height() + 2) + 4;
    const int top = fm.height() / 2 + 4;
    const int right = std::max(timeWidth / 2 + 4, 10) + (m_legendVisible ? m_legendWidth + 6 : 0);
    QRect plot = target.adjusted(left, top, -right, -bottom);
    // A target too small for the margins falls back to a 2-pixel border, so the data still gets
    // most of the space.
    if (plot.width() < 10 || plot.height() < 10)
        plot = target.adjusted(2, 2, -2, -2);
    return plot;
}

void StripChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Render(painter, rect());
}

void StripChart::Render(QPainter& p, const QRect& target) const {
    const QPalette& pal = palette();
    p.save();
    p.setFont(font());
    // Measured on the device painted on, so printers and images lay out alike.
    const QFontMetrics fm(font(), p.device());
    p.fillRect(target, pal.color(QPalette::Window));
    const QRect plot = PlotArea(target, p.device());
    p.fillRect(plot, pal.color(QPalette::Base));

    const ScaleRange yRange(m_yMin, m_yMax);
    const QColor textColor = pal.color(QPalette::Text);
    const QColor windowText = pal.color(QPalette::WindowText);
    QColor gridColor = pal.color(QPalette::Mid);
    // Unclamped fractions let values beyond the y range draw towards the plot edges; ClampPixel
    // then bounds them for the painter, and the clip hides the overshoot.
    auto yPixel = [&](double v) {
        return ClampPixel(plot.bottom() - yRange.UnclampedFraction(v) * plot.height(), plot.top(),
                          plot.bottom());
    };

    // Y axis: major ticks with grid lines and labels, minor ticks on the axis;
    // on a low chart only every so many ticks is labelled, so labels never touch.
    const int yIntervals = m_yMajor - 1;
    // Steps that divide the axis evenly keep both ends labelled.
    int yLabelEvery = 1;
    // Example: 6 major ticks give 5 intervals. On a 40-pixel-high plot with a 15-pixel font, a
    // label on every tick gives only 8 px each. The loop tries 2 (5 % 2 ≠ 0), 3 and 4, then stops
    // at 5, so only the two ends are labelled.
    while (yLabelEvery < yIntervals &&
           (yIntervals % yLabelEvery != 0 ||
            double(plot.height()) / yIntervals * yLabelEvery < fm.height()))
        ++yLabelEvery;
    p.setPen(windowText);
    for (int i = 0; i <= yIntervals; ++i) {
        const double value = yRange.ValueAt(double(i) / yIntervals);
        const double py = plot.bottom() - double(i) / yIntervals * plot.height();
        // Grid lines skip both ends, which the plot frame draws.
        if (m_gridStyle != Qt::NoPen && i > 0 && i < yIntervals) {
            p.setPen(QPen(gridColor, 0, m_gridStyle));
            p.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
        }
        p.setPen(windowText);
        p.drawLine(QPointF(plot.left() - 5, py), QPointF(plot.left(), py));
        if (i < yIntervals)
            for (int m = 1; m <= MinorYTicks; ++m) {
                // Minor ticks fill the interval above each major tick, so the top tick gets none.
                const double my = py - double(m) / (MinorYTicks + 1) * plot.height() / yIntervals;
                p.drawLine(QPointF(plot.left() - 3, my), QPointF(plot.left(), my));
            }
        if (yRange.IsEmpty() && i > 0)
            continue; // one label for an empty range
        if (i % yLabelEvery != 0)
            continue;
        const QRectF label(target.left(), py - fm.height() / 2.0, plot.left() - 8 - target.left(),
                           fm.height());
        p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, TickLabel(value, m_yDecimals));
    }
    if (!m_yTitle.isEmpty()) {
        p.save();
        p.translate(target.left() + 4 + fm.ascent(), plot.center().y());
        p.rotate(-90);
        p.drawText(QRectF(-plot.height() / 2.0, -fm.ascent(), plot.height(), fm.height()),
                   Qt::AlignCenter, m_yTitle);
        p.restore();
    }

    // X axis: evenly spaced time ticks; labels thinned out so they never overlap.
    const double xSpan = m_xMax - m_xMin;
    const bool xUsable = xSpan > 0 && std::isfinite(xSpan);
    const int xIntervals = m_xMajor - 1;
    // The label width is measured on the time at the left end, plus one digit of spacing.
    const QString sample = TimeLabel(m_xMin, m_xFormat);
    const int labelWidth = fm.horizontalAdvance(sample) + fm.horizontalAdvance(QLatin1Char('0'));
    int labelEvery = 1;
    // Unlike the y axis, the step here need not divide the intervals, so the right end may go
    // unlabelled.
    while (labelEvery < xIntervals && double(plot.width()) / xIntervals * labelEvery < labelWidth)
        ++labelEvery;
    for (int i = 0; i <= xIntervals; ++i) {
        const double px = plot.left() + double(i) / xIntervals * plot.width();
        if (m_gridStyle != Qt::NoPen && i > 0 && i < xIntervals) {
            p.setPen(QPen(gridColor, 0, m_gridStyle));
            p.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
        }
        p.setPen(windowText);
        p.drawLine(QPointF(px, plot.bottom()), QPointF(px, plot.bottom() + 5));
        // An unusable span shows only the first label, since every tick would read the same time.
        if (i % labelEvery != 0 || (!xUsable && i > 0))
            continue;
        const double t = m_xMin + double(i) / xIntervals * (xUsable ? xSpan : 0.0);
        const QString text = TimeLabel(t, m_xFormat);
        QRectF box(px - labelWidth / 2.0, plot.bottom() + 6, labelWidth, fm.height());
        // Keep the end labels inside the chart.
        if (box.left() < target.left())
            box.moveLeft(target.left());
        if (box.right() > target.right())
            box.moveRight(target.right());
        p.drawText(box, Qt::AlignCenter, text);
    }
    if (!m_xTitle.isEmpty())
        p.drawText(
            QRectF(plot.left(), plot.bottom() + 6 + fm.height(), plot.width(), fm.height() + 2),
            Qt::AlignCenter, m_xTitle);

    // Channels, reduced to the extremes of each pixel column.
    p.save();
    p.setClipRect(plot);
    p.setRenderHint(QPainter::Antialiasing);
    if (xUsable && m_data.Count() > 0) {
        const double xScale = plot.width() / xSpan;
        // One point on either side of the axis so lines run to its edges.
        const int first = std::max(0, m_data.LowerBound(m_xMin) - 1);
        const int last = std::min(m_data.Count() - 1, m_data.LowerBound(m_xMax));
        for (int ch = 0; ch < ChannelCount; ++ch) {
            const Channel& channel = m_channels[ch];
            if (!channel.visible || !m_data.HasValues(ch))
                continue;
            QVector<QPointF> points = DecimateMinMax(m_data, ch, first, last, m_xMin, xScale);
            // Decimated x values are offsets from the plot's left edge; the y values stay data
            // values until they are mapped here.
            for (QPointF& pt : points)
                pt = QPointF(ClampPixel(plot.left() + pt.x(), plot.left(), plot.right()),
                             yPixel(pt.y()));
            DrawTrace(p, points, Resolved(channel.color, QPalette::Text), channel.width);
        }
    }

    // Vertical marker lines and the cursor.
    if (xUsable) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(textColor, 1, Qt::DashLine));
        for (double t : m_markers) {
            const double px = plot.left() + (t - m_xMin) / xSpan * plot.width();
            // Markers outside the visible time range are skipped rather than clamped.
            if (px >= plot.left() && px <= plot.right())
                p.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
        }
        // The cursor is drawn only with the cursor tool, and only while its index is still inside
        // the buffer.
        if (m_tool == Tool::Cursor && m_cursorIndex >= 0 && m_cursorIndex < m_data.Count()) {
            const double t = m_data.X(m_cursorIndex);
            const double px = plot.left() + (t - m_xMin) / xSpan * plot.width();
            const QColor cursor = CursorColor();
            p.setPen(QPen(cursor, 1));
            p.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
            const double v = m_data.Value(m_cursorChannel, m_cursorIndex);
            // A value that is not finite still shows the cursor line and time, but no dot.
            if (std::isfinite(v)) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setBrush(cursor);
                p.drawEllipse(QPointF(px, yPixel(v)), 3.5, 3.5);
                p.setBrush(Qt::NoBrush);
            }
            const QString text = TimeLabel(t, m_xFormat);
            QRectF box(0, plot.top() + 2, fm.horizontalAdvance(text) + 8, fm.height() + 2);
            // The time box sits to the right of the cursor line, but it is pushed left so it never
            // runs past the plot's right edge.
            box.moveLeft(std::min(px + 4, plot.right() - box.width()));
            p.fillRect(box, pal.color(QPalette::ToolTipBase));
            p.setPen(pal.color(QPalette::ToolTipText));
            p.drawText(box, Qt::AlignCenter, text);
        }
    }
    if (m_dragging && m_tool == Tool::ZoomBox) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(textColor, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // The rubber band spans the press point and the current point, whichever direction the
        // drag takes.
        p.drawRect(QRect(m_dragStart, m_dragNow).normalized());
    }
    p.restore();

    p.setPen(pal.color(QPalette::Dark));
    p.setBrush(Qt::NoBrush);
    // The frame is drawn after the traces and outside their clip, so lines at the edges cannot
    // cover it.
    p.drawRect(plot.adjusted(0, 0, -1, -1));

    // Legend: one row per visible channel, beside the plot.
    if (m_legendVisible) {
        const QRect legend(plot.right() + 8, plot.top(), m_legendWidth, plot.height());
        int row = 0;
        // Clipping to the legend keeps long rows and wide lines from painting into the plot.
        p.setClipRect(legend);
        for (int ch = 0; ch < ChannelCount; ++ch) {
            const Channel& channel = m_channels[ch];
            // Only channels that show something: visible, and with data or a name.
            if (!channel.visible || (!m_data.HasValues(ch) && channel.title == QLatin1String("-")))
                continue;
            const int y = legend.top() + 4 + row * (fm.height() + 4);
            p.setPen(QPen(Resolved(channel.color, QPalette::Text), channel.width));
            p.drawLine(legend.left() + 2, y + fm.height() / 2, legend.left() + 20,
                       y + fm.height() / 2);
            p.setPen(windowText);
            p.drawText(QRect(legend.left() + 26, y, legend.width() - 28, fm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(channel.title, Qt::ElideRight, legend.width() - 28));
            ++row;
        }
        p.setClipping(false);
    }
    p.restore();
}

QImage StripChart::RenderImage(const QSize& size) const {
    // The image is made at the widget's device pixel ratio, so a copy from a high-density screen
    // stays sharp; Render still lays out in logical units.
    const qreal ratio = devicePixelRatioF();
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // Filling first gives a defined background, since a newly made QImage holds uninitialised
    // pixels.
    image.fill(palette().color(QPalette::Window));
    QPainter painter(&image);
    Render(painter, QRect(QPoint(0, 0), size));
    return image;
}

void StripChart::CopyToClipboard() const {
    // The null check makes copying do nothing when no clipboard object is available.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(RenderImage(size()));
}

// --- mouse -------------------------------------------------------------------------------------

void StripChart::MoveCursorTo(const QPoint& pos) {
    const QRect plot = PlotArea(rect());
    const double span = m_xMax - m_xMin;
    if (m_data.Count() == 0 || !(span > 0) || plot.width() <= 0)
        return;
    // Example: with a plot starting at x 50 and 500 pixels wide, and an axis of 0..10000 ms, a
    // click at x 300 asks for the point nearest t = 5000.
    const double t = m_xMin + double(pos.x() - plot.left()) / plot.width() * span;
    SetCursorIndex(m_data.NearestIndex(t));
}

void StripChart::mousePressEvent(QMouseEvent* event) {
    // The signal goes out for every press, before any tool handles it.
    emit MousePressed(event->button());
    const QPoint pos = event->position().toPoint();
    if (m_tool == Tool::Cursor && event->button() == Qt::LeftButton) {
        MoveCursorTo(pos);
    } else if ((m_tool == Tool::Scroll && event->button() == Qt::LeftButton) ||
               (m_tool == Tool::ZoomBox && event->button() == Qt::RightButton)) {
        m_dragging = true;
        m_dragStart = m_dragNow = pos;
        // The axes at press time are saved, so each move is measured from the start of the drag
        // rather than added up step by step.
        m_dragXMin = m_xMin;
        m_dragXMax = m_xMax;
        m_dragYMin = m_yMin;
        m_dragYMax = m_yMax;
    }
    event->accept();
}

void StripChart::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Dragging with the left button held moves the cursor continuously; mouse tracking is off, so
    // moves arrive only while a button is held.
    if (m_tool == Tool::Cursor && (event->buttons() & Qt::LeftButton)) {
        MoveCursorTo(pos);
        return;
    }
    if (!m_dragging)
        return;
    m_dragNow = pos;
    if (m_tool == Tool::Scroll) {
        const QRect plot = PlotArea(rect());
        const double dx = double(pos.x() - m_dragStart.x()) / std::max(1, plot.width());
        const double dy = double(pos.y() - m_dragStart.y()) / std::max(1, plot.height());
        const double xShift = dx * (m_dragXMax - m_dragXMin);
        const double yShift = dy * (m_dragYMax - m_dragYMin);
        // X subtracts the shift so the data follows the mouse; y adds it because pixel y grows
        // downwards while values grow upwards. Example: dragging right by 250 pixels on a
        // 500-pixel plot showing 0..60000 gives -30000..30000.
        m_xMin = m_dragXMin - xShift;
        m_xMax = m_dragXMax - xShift;
        m_yMin = m_dragYMin + yShift;
        m_yMax = m_dragYMax + yShift;
        // A scrolled view stops following new points until a range is set or the Plot tool is
        // chosen.
        m_userMoved = true;
        emit AxesChanged();
    }
    // This also repaints for the zoom tool, whose rubber band follows m_dragNow.
    Changed();
}

void StripChart::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    m_dragging = false;
    m_dragNow = event->position().toPoint();
    if (m_tool == Tool::ZoomBox) {
        const QRect plot = PlotArea(rect());
        // The box is cut to the plot, so a drag past the edges zooms only as far as those edges.
        const QRect box = QRect(m_dragStart, m_dragNow).normalized().intersected(plot);
        const double xSpan = m_xMax - m_xMin;
        // A box of a few pixels is a slip of the hand, not a zoom.
        if (box.width() > 4 && box.height() > 4 && xSpan > 0) {
            const double x0 = m_xMin + double(box.left() - plot.left()) / plot.width() * xSpan;
            const double x1 = m_xMin + double(box.right() - plot.left()) / plot.width() * xSpan;
            const ScaleRange y(m_yMin, m_yMax);
            // Pixel y is measured up from the plot bottom, so the box's bottom gives the lower y
            // end; ValueAt reads it on the sorted range.
            const double y0 = y.ValueAt(double(plot.bottom() - box.bottom()) / plot.height());
            const double y1 = y.ValueAt(double(plot.bottom() - box.top()) / plot.height());
            m_xMin = x0;
            m_xMax = x1;
            m_yMin = y0;
            m_yMax = y1;
            m_userMoved = true;
            emit AxesChanged();
        }
    }
    // The repaint also removes the rubber band, since m_dragging is now false.
    Changed();
}

#pragma once
// StripChart: a painted strip chart of up to twelve channels over a date-time
// x axis, for live values and recorded trends. Each channel has its colour,
// line width, title and visibility; the axes have settable limits, titles and
// tick counts. A cursor marks one point (by index), vertical marker lines
// mark times, and the tool mode decides what the mouse does: plot (nothing,
// the owner reacts to MousePressed), cursor (left button moves the cursor),
// scroll (left drag moves both axes) or zoom box (right drag draws a box that
// becomes the new axis limits).
//
// Drawing reduces each channel to the lowest and highest value per pixel
// column, so a full buffer paints in a few milliseconds whatever its length.
// Changes made between BeginUpdate and the matching EndUpdate paint once, at
// the outermost EndUpdate, even when events are handled in between.
//
// Times are milliseconds since the epoch (QDateTime::toMSecsSinceEpoch).
// Colours left invalid follow the palette.

#include "StripChartData.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QWidget>
#include <array>

class StripChart : public QWidget {
    Q_OBJECT
public:
    enum class Tool { Plot, Cursor, Scroll, ZoomBox };
    static constexpr int ChannelCount = StripChartData::ChannelCount;
    static constexpr int MinorYTicks = 4; // minor ticks between two major ones on the y axis

    explicit StripChart(QWidget* parent = nullptr);

    // Bracket a batch of changes: nested brackets paint once at the outermost
    // end, and only when something changed. An unmatched EndUpdate is ignored.
    void BeginUpdate();
    void EndUpdate();
    int UpdateDepth() const { return m_updateDepth; }

    // --- data -----------------------------------------------------------
    const StripChartData& Data() const { return m_data; }
    void SetBufferSize(int points);
    int BufferSize() const { return m_data.Capacity(); }
    void Clear();
    // Adds a point at a time (all channels empty there) and gives its index.
    int AddPoint(double msecs);
    int AddPoint(const QDateTime& time) { return AddPoint(double(time.toMSecsSinceEpoch())); }
    // Sets a channel's value at a point, or at the newest point.
    void SetValue(int channel, int index, double value);
    void SetCurrentValue(int channel, double value);
    // A new point at a time carrying one channel's value (single-channel charts).
    void AddValue(int channel, double msecs, double value);
    double Value(int channel, int index) const { return m_data.Value(channel, index); }
    double PointTime(int index) const { return m_data.X(index); }
    int PointCount() const { return m_data.Count(); }

    // --- channels -------------------------------------------------------
    void SetChannelColor(int channel, const QColor& color);
    QColor ChannelColor(int channel) const;
    void SetChannelWidth(int channel, int width);
    int ChannelWidth(int channel) const;
    void SetChannelTitle(int channel, const QString& title);
    QString ChannelTitle(int channel) const;
    void SetChannelVisible(int channel, bool visible);
    bool IsChannelVisible(int channel) const;

    // --- x axis (time) ----------------------------------------------------
    void SetXRange(double minMsecs, double maxMsecs);
    void SetXRange(const QDateTime& from, const QDateTime& to);
    double XMinimum() const { return m_xMin; }
    double XMaximum() const { return m_xMax; }
    // Keeps the span and moves the axis so that its minimum is msecs.
    void SetXMinimum(double msecs);
    void SetXTitle(const QString& title);
    QString XTitle() const { return m_xTitle; }
    // Qt date-time format of the time labels, e.g. "hh:mm:ss.zzz", or
    // "hh:mm:ss.zzz ap" for a 12-hour clock.
    void SetXLabelFormat(const QString& format);
    QString XLabelFormat() const { return m_xFormat; }
    void SetXMajorTicks(int count);
    // With tracking on, a point past the axis end moves the axis on by the
    // same span, so the newest point stays in view (until the user scrolls
    // or zooms; SetTool(Plot) or a new range resumes it).
    void SetXTracking(bool on);
    bool XTracking() const { return m_xTracking; }

    // --- y axis -------------------------------------------------------------
    void SetYRange(double minimum, double maximum);
    double YMinimum() const { return m_yMin; }
    double YMaximum() const { return m_yMax; }
    void SetYTitle(const QString& title);
    QString YTitle() const { return m_yTitle; }
    void SetYMajorTicks(int count);
    int YMajorTicks() const { return m_yMajor; }
    void SetYLabelDecimals(int decimals);

    // --- appearance ----------------------------------------------------------
    // Grid line style; Qt::NoPen hides the grid.
    void SetGridStyle(Qt::PenStyle style);
    Qt::PenStyle GridStyle() const { return m_gridStyle; }
    void SetLegendVisible(bool visible);
    bool IsLegendVisible() const { return m_legendVisible; }
    void SetLegendWidth(int width);

    // --- cursor and markers ----------------------------------------------------
    void SetTool(Tool tool);
    Tool CurrentTool() const { return m_tool; }
    // The point under the cursor, -1 for none; clamped to the points held.
    // When the full buffer drops its oldest point the index follows its
    // point, and becomes -1 when that point itself leaves.
    void SetCursorIndex(int index);
    int CursorIndex() const { return m_cursorIndex; }
    void SetCursorChannel(int channel);
    int CursorChannel() const { return m_cursorChannel; }
    void SetCursorColor(const QColor& color);
    QColor CursorColor() const;
    void AddMarkerLine(double msecs);
    void ClearMarkerLines();
    const QVector<double>& MarkerLines() const { return m_markers; }

    // --- output -----------------------------------------------------------------
    // Paints the whole chart into a painter's rectangle (screen, image, printer).
    void Render(QPainter& painter, const QRect& target) const;
    QImage RenderImage(const QSize& size) const;
    void CopyToClipboard() const;

    // The plot area inside a rectangle (axes and legend outside), with the
    // text measured for a paint device (the screen when none is given).
    QRect PlotArea(const QRect& target, QPaintDevice* device = nullptr) const;

    QSize sizeHint() const override { return QSize(600, 260); }
    QSize minimumSizeHint() const override { return QSize(160, 100); }

signals:
    // Every mouse press in the chart, before the tool mode acts on it.
    void MousePressed(Qt::MouseButton button);
    void CursorChanged(int index);
    // The user moved the axes (scroll or zoom box).
    void AxesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Channel {
        QColor color;
        int width = 2;
        QString title = QStringLiteral("-");
        bool visible = true;
    };
    // Repaints now or, inside a bracket, at its end.
    void Changed();
    bool ValidChannel(int channel) const { return channel >= 0 && channel < ChannelCount; }
    void FollowNewest(double msecs);
    void MoveCursorTo(const QPoint& pos);
    QColor Resolved(const QColor& color, QPalette::ColorRole role) const;

    StripChartData m_data;
    std::array<Channel, ChannelCount> m_channels;
    int m_updateDepth = 0;
    bool m_dirty = false;

    double m_xMin = 0.0;
    double m_xMax = 10000.0;
    QString m_xTitle = QStringLiteral("Time");
    QString m_xFormat = QStringLiteral("hh:mm:ss.zzz");
    int m_xMajor = 6;
    bool m_xTracking = true;
    bool m_userMoved = false;

    double m_yMin = 0.0;
    double m_yMax = 120.0;
    QString m_yTitle = QStringLiteral("%");
    int m_yMajor = 7;
    int m_yDecimals = 2;

    Qt::PenStyle m_gridStyle = Qt::SolidLine;
    bool m_legendVisible = false;
    int m_legendWidth = 150;

    Tool m_tool = Tool::Plot;
    int m_cursorIndex = -1;
    int m_cursorChannel = 0;
    QColor m_cursorColor;
    QVector<double> m_markers;

    // Mouse drag state (scroll and zoom box).
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_dragNow;
    double m_dragXMin = 0, m_dragXMax = 0, m_dragYMin = 0, m_dragYMax = 0;
};

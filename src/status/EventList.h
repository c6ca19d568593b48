#pragma once
// The event history as the status window lists it: one line an event, newest
// first, each carrying the device's number of the event (0 for the closing
// line). A plain list model: the reading fills it, the window's list view
// shows it, and "Save to Event Log" takes its event lines.

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <vector>

// The role under which a line gives its event number.
inline constexpr int EventNumberRole = Qt::UserRole;

class TEventList : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TEventList(QObject* parent = nullptr);

    void Clear();
    void Append(const QString& text, int number);

    int Count() const { return static_cast<int>(m_lines.size()); }
    QString Text(int row) const;
    // The event number of the line; -1 for a row that does not exist.
    int Number(int row) const;
    QStringList Lines() const;
    // The lines that begin with "fault #" (case ignored), in list order: the
    // events without the closing line.
    QStringList FaultLines() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Line {
        QString text;
        int number = 0;
    };
    std::vector<Line> m_lines;
};

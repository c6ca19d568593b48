/*
 * Keeps the event-history lines as a flat Qt list model, each line paired with an event number.
 * Append and Clear wrap their changes in the model's insert and reset notifications so attached
 * views stay in step. The row accessors return empty text or -1 outside the list.
 */
#include "EventList.h"

TEventList::TEventList(QObject* parent) : QAbstractListModel(parent) {}

void TEventList::Clear() {
    // An empty list returns early, so views get no reset when nothing changes.
    if (m_lines.empty())
        return;
    beginResetModel();
    m_lines.clear();
    endResetModel();
}

void TEventList::Append(const QString& text, int number) {
    // The new row's index is the old count, announced before the push so views see exactly one row
    // added.
    const int row = Count();
    beginInsertRows(QModelIndex(), row, row);
    m_lines.push_back({text, number});
    endInsertRows();
}

QString TEventList::Text(int row) const {
    return row >= 0 && row < Count() ? m_lines[static_cast<std::size_t>(row)].text : QString();
}

int TEventList::Number(int row) const {
    return row >= 0 && row < Count() ? m_lines[static_cast<std::size_t>(row)].number : -1;
}

QStringList TEventList::Lines() const {
    QStringList lines;
    lines.reserve(Count());
    for (const Line& line : m_lines)
        lines << line.text;
    return lines;
}

QStringList TEventList::FaultLines() const {
    QStringList lines;
    for (const Line& line : m_lines)
        if (line.text.startsWith(QStringLiteral("fault #"), Qt::CaseInsensitive))
            lines << line.text;
    return lines;
}

int TEventList::rowCount(const QModelIndex& parent) const {
    // A flat list: any valid parent has no child rows.
    return parent.isValid() ? 0 : Count();
}

QVariant TEventList::data(const QModelIndex& index, int role) const {
    // isValid already rules out negative rows; rows at or past the count give an empty value.
    if (!index.isValid() || index.row() >= Count())
        return {};
    const Line& line = m_lines[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return line.text;
    if (role == EventNumberRole)
        return line.number;
    return {};
}

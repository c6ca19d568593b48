#pragma once
// A view of one of the two device tables (ParameterTable or SignalTable) with
// the count of rows in use, so that every value routine can take "the table
// and a 1-based row" and answer neutrally for a row that does not exist.

#include "DeviceState.h"

class TRowTable {
public:
    // Implicit on purpose: callers pass ParameterTable or SignalTable.
    TRowTable(const TParameterTable& table)
        : m_rows(table.data()), m_size(static_cast<int>(table.size())), m_count(&ParameterCount),
          m_isParameterTable(true) {}
    TRowTable(const TSignalTable& table)
        : m_rows(table.data()), m_size(static_cast<int>(table.size())), m_count(&SignalCount),
          m_isParameterTable(false) {}

    // The record of a row in use, or nullptr: 1 <= row <= count and allocated.
    PRM_REC* Row(int row) const {
        if (row < 1 || row > *m_count || row >= m_size)
            return nullptr;
        return m_rows[row].get();
    }
    int Count() const { return *m_count; }
    bool IsParameterTable() const { return m_isParameterTable; }

private:
    const std::unique_ptr<PRM_REC>* m_rows;
    int m_size;
    const int* m_count;
    bool m_isParameterTable;
};

// Columns of Value_Index with a fixed meaning.
inline constexpr int TransferColumn = 7;
inline constexpr int DefaultColumn = 8;
inline constexpr int WorkingColumn = 9;
inline constexpr int ColumnCount = 10;

// A column number that addresses Value_Index; any other number reads as 0 and
// writes nothing.
inline bool IsColumnIndex(int column) {
    return column >= 0 && column < ColumnCount;
}

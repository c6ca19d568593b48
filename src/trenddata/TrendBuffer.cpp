/*
 * Ring of records numbered 1..Capacity: StoreSample writes at the end index and moves it on, and
 * once the ring has wrapped onto the start it moves the start too; m_count tells empty from full
 * when the two indices are equal.
 */
#include "TrendBuffer.h"

TrendSampleBuffer::TrendSampleBuffer()
    : m_records(std::make_unique<NumberedArray<TrendRecord, Capacity>>()) {}

void TrendSampleBuffer::StoreSample(const TrendValues& values, TDateTime time) {
    TrendRecord& record = (*m_records)[m_intXlsDataEnd];
    record.Values = values;
    record.Time = time;
    // Example: after 50000 stores both indices are 1 and count is 50000; the next store overwrites
    // record 1 and moves both to 2.
    if (m_intXlsDataEnd == m_intXlsDataStart && m_count > 0)
        NextTrendIndex(m_intXlsDataStart); // full: the oldest record was overwritten
    NextTrendIndex(m_intXlsDataEnd);
    if (m_count < Capacity)
        ++m_count;
}

void TrendSampleBuffer::ResetTrendBuffer() {
    m_intXlsDataStart = 1;
    m_intXlsDataEnd = 1;
    m_count = 0;
}

const TrendRecord& TrendSampleBuffer::oldest(int k) const {
    int index = m_intXlsDataStart + k - 1;
    // Example: start 49999 and k 3 give 50001, which wraps to 1.
    if (index > Capacity)
        index -= Capacity;
    return (*m_records)[index];
}

TrendSampleBuffer& TrendBuffer() {
    static TrendSampleBuffer buffer;
    return buffer;
}

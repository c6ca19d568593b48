#pragma once
// The ring buffer of the last 50,000 trend samples. The recording run and the
// playback load fill it; the chart, the CSV export and the trend report read
// it. The storage is allocated once and never resized, so storing a sample is
// a copy and two index steps.

#include "NumberedArray.h"
#include "TrendState.h"
#include "WuvoShared.h"

#include <memory>

struct TrendRecord {
    TrendValues Values{}; // fixed point, by channel number
    TDateTime Time = 0;   // date and time of the sample
};

class TrendSampleBuffer {
public:
    static constexpr int Capacity = 50000;

    TrendSampleBuffer();
    TrendSampleBuffer(const TrendSampleBuffer&) = delete;
    TrendSampleBuffer& operator=(const TrendSampleBuffer&) = delete;

    // Appends a record; when the buffer is full the oldest one is overwritten.
    void StoreSample(const TrendValues& values, TDateTime time);
    // Empties the buffer: both indices 1, no records.
    void ResetTrendBuffer();
    // The following index: 1..49999 give index + 1, 50000 gives 1.
    static void NextTrendIndex(int& index) { index = index >= Capacity ? 1 : index + 1; }

    // Index (1-based) of the oldest record held and of the place the next
    // record goes; equal when the buffer is empty or full.
    int start() const { return m_intXlsDataStart; }
    int end() const { return m_intXlsDataEnd; }
    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // The record at a buffer index 1..50000.
    const TrendRecord& at(int index) const { return (*m_records)[index]; }
    // The k-th record held (1..count()), 1 being the oldest.
    const TrendRecord& oldest(int k) const;

private:
    // Numbered as the buffer indices are.
    std::unique_ptr<NumberedArray<TrendRecord, Capacity>> m_records;
    int m_intXlsDataStart = 1;
    int m_intXlsDataEnd = 1;
    int m_count = 0;
};

// The recorder's buffer, alive for the whole run of the program.
TrendSampleBuffer& TrendBuffer();

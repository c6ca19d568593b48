/*
 * Saves the program-wide number format and both decimal separators when made, and writes all three
 * back when destroyed, so a test's changes end with the guard's scope.
 */
#pragma once
// Restores the program's number separators after a test changes them.

#include "WuvoShared.h"

class TNumberFormatGuard {
public:
    TNumberFormatGuard()
        : m_format(ProgramNumberFormat()), m_separators{DecimalSeparators[0],
                                                        DecimalSeparators[1]} {}
    ~TNumberFormatGuard() {
        ProgramNumberFormat() = m_format;
        DecimalSeparators[0] = m_separators[0];
        DecimalSeparators[1] = m_separators[1];
    }
    // Not copyable, so the saved values are written back only once.
    TNumberFormatGuard(const TNumberFormatGuard&) = delete;
    TNumberFormatGuard& operator=(const TNumberFormatGuard&) = delete;

private:
    TNumberFormat m_format;
    QChar m_separators[2];
};

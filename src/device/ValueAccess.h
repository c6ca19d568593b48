#pragma once
// Reading and writing the values of parameter and signal rows. Every other
// part of the program goes through these routines rather than the record
// fields: they know the rows that spread one value over several registers,
// the clock rows that take the computer's time, the modified mark, the range
// limits and the step sizes. An invalid row reads as 0 and writes nothing.

#include "RowTable.h"

#include <QDateTime>
#include <functional>

// ---------------------------------------------------------------- parameters

// The column's value; with fromClock, a clock row (a column below 5) first
// takes its part of the computer's current date and time and stores it.
Fixed4 ParameterRawValue(const TRowTable& table, int row, int column, bool fromClock);
// Multi-register rows: the packed words of the item; else ParameterRawValue.
Fixed4 ParameterValue(const TRowTable& table, int row, int column, bool fromClock);
// Stores the value and sets Refresh_Prm; a change in the ControlMode column
// with markModified sets ParametersModified.
void StoreParameterValue(const TRowTable& table, int row, int column, bool markModified,
                         Fixed4 value);
// Multi-register rows: the whole value split into 16-bit words over the
// item's rows (lowest first); else StoreParameterValue.
void SetParameterValue(const TRowTable& table, int row, int column, bool markModified,
                       Fixed4 value);
void CopyParameterValue(const TRowTable& table, int row, int from, int to, bool markModified);
void CopyParameterRawValue(const TRowTable& table, int row, int from, int to, bool markModified);

// The value forced into ParameterMinimum..ParameterMaximum; time-of-day rows
// (hhmm) are compared as times of day.
Fixed4 ClampToParameterRange(const TRowTable& table, int row, int column, Fixed4 value);
// The value rounded to a multiple of StepSize (halves to even); a value that
// changes shows the warning "Parameter has to be set in increments of ...".
Fixed4 RoundToStepSize(const TRowTable& table, int row, Fixed4 value);

// The text of that warning for a row.
QString StepSizeWarningText(const TRowTable& table, int row);

// ---------------------------------------------------------------- value lists

// Position of the first item whose device value equals the value; -1 when none.
int ValueListPosition(const DESC_REC& list, Fixed4 value);
// Value-list rows: ValueListPosition in the row's list; else -1.
int ValueListIndexOf(const TRowTable& table, int row, Fixed4 value);
int ParameterValueListIndex(const TRowTable& table, int row, int column);

// ---------------------------------------------------------------- signals

Fixed4 SignalRawValue(const TRowTable& table, int row);
// With simulate, first stores a demo value (DemoValues.h); multi-register
// rows give the packed words of the item's column 7, others column 7.
Fixed4 SignalValue(const TRowTable& table, int row, bool simulate);
void SetSignalValue(const TRowTable& table, int row, Fixed4 value);

// ---------------------------------------------------------------- clock

// The computer's date and time as the clock rows see it; tests replace it.
using TClockSource = std::function<QDateTime()>;
void SetClockSource(TClockSource source); // an empty source restores the real clock
QDateTime CurrentClockTime();

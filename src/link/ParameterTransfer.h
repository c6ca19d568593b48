#pragma once
// Moving parameter values between the parameter table and the device: writes
// of row ranges, of one parameter and of the whole table, reads of the whole
// table, the checks of every value read, and the apply of what was read to the
// current control mode.
//
// Rows go out in runs of consecutive registers (TransferRuns.h), one request
// each, through the communication setup's register operations at
// DeviceAddress. The "Data Transfer" window (StatusWin.h) shows the progress;
// its abort flag, TransferAbort, is the cancel flag of every request.
//
// A read stores nothing until it has come to its end: values are checked run
// by run as they arrive (a rejected value is reported and the present value
// kept), and only a complete read puts them into the transfer column (7). An
// aborted read, a read whose link was lost (on any run, the last included) or
// whose error was not ignored leaves the table as it was and gives False.
// Registers that stayed unreadable after the user ignored a run's error are
// reported as skipped and keep their present value; they are never taken as 0.
//
// The service access row is read with its run (it lies between other rows)
// but its value never reaches a column of the table.
//
// One transfer at a time: while one runs (TransferRunning), the transfer
// routines refuse at once with False and the main window's device commands
// must refuse as well; every link wait of a transfer handles window messages,
// so such a command could otherwise start in the middle of it.

#include "DeviceState.h"
#include "TransferRuns.h"

#include <QList>
#include <QString>

// The wait after the last request of a transfer before its window closes
// (the device stores the values meanwhile).
inline constexpr quint16 TransferEndWait = 250;

// The waits a transfer adds to the link's own; tests shorten them.
struct TParameterTransferTiming {
    quint16 EndWait = TransferEndWait; // ms, messages handled
};
extern TParameterTransferTiming ParameterTransferTiming;

// 1 between whole-table transfers: a range transfer that finds no row tells
// the user. The whole-table transfers clear it while they run.
extern quint8 ShowInactiveParameterNotes;

// A transfer is under way.
bool TransferRunning();

// ---------------------------------------------------------------- writes

// Writes the rows FirstRow..LastRow of the column that may be written (see
// TransferRuns.h), run by run, each run after an unlock. Asks "Change KX-ZEN60
// parameter values?" first when the option "L2" is on and NoConfirmation is
// clear. No row to write: a note (when ShowInactiveParameterNotes) and True.
// False for invalid rows, a cancelled question, the link lost ("Communication
// has been lost."), a run not written, an abort, or registers that stayed
// unwritten after the user ignored a run's error (each reported).
bool TransmitParameterRange(const TParameterTable& Table, const TParameterGroupFilter& Groups,
                            int FirstRow, int LastRow, int Column, bool ExcludeKvaTotal,
                            bool ExcludeKvaVoltage, bool NoConfirmation);
// The row and its continuation rows in one request ("Change KX-ZEN60
// parameter value?" with "L2"). Leaves TransferAbort as it is.
bool TransmitSingleParameter(const TParameterTable& Table, quint16 Row, int Column);
// The "Unit of Temperature" row first (the rows of the dependency items that
// have one), then every row. Mode 4 leaves out the KVA_TOTAL rows, mode 5 the
// KVA_VOLTAGE rows. Clears TransferAbort. True when every range was written.
bool TransmitAllParameters(const TParameterTable& Table, quint8 Column, quint16 Mode);

// Unlocks the device, then writes the values from FirstRegister on (the error
// window may offer Ignore). True when every register was written. After an
// ignored error the positions that stayed unwritten go to Unwritten (when
// given) and the result is False. Nothing is sent once TransferAbort is set.
bool WriteParameterRun(quint8 Address, quint16 FirstRegister, const QList<quint16>& Values,
                       QList<int>* Unwritten = nullptr);

// ---------------------------------------------------------------- reads

// Reads the rows FirstRow..LastRow that exist in the selected firmware into the
// transfer column; Column is the control mode the values are checked for.
// MessageLevel 1 or more shows the "Data Transfer" window, 2 or more the
// message boxes (skipped values, a lost link, no row to read).
bool ReceiveParameterRange(const TParameterTable& Table, const TParameterGroupFilter& Groups,
                           int FirstRow, int LastRow, int Column, int MessageLevel);
// Every row, message level 2. Clears TransferAbort.
bool ReceiveParameters(const TParameterTable& Table, quint8 Column);

// The check of one register read for a row: Value is what the transfer column
// is to hold (the register's value, or the row's present value when it is
// rejected); the result is the reason of a rejection ("Parameter setting out
// of range" only with the option "Check parameter limits during read
// operation", "Unknown parameter setting (%d)", "Parameter setting disabled"),
// empty when the value is accepted. The table is not changed.
QString CheckReceivedValue(const TParameterTable& Table, int Row, int Column, quint16 Register,
                           Fixed4& Value);
// "%s for %s\rParameter skipped." with the reason and the row's title.
QString SkippedParameterText(const QString& Reason, const QString& Title);

// Copies the transfer column into the ControlMode column of every row of the
// firmware (the service access row excepted), setting ParametersModified only
// where a value changed, then refreshes the model limits.
void ApplyReceivedParameters();

// ---------------------------------------------------------------- before a write

// Opens the link when offline, identifies the device and checks that its
// firmware (and with Mode 1 its control mode) matches the program's selection,
// asking where the user may proceed. True when the write may go ahead.
bool CheckBeforeTransmit(int Mode);

#pragma once
// The short, fixed conversations the program holds with the device: which
// device is connected (its firmware number), the firmware revision of an
// address (heartbeat and network scan), the unlock that must precede every
// write, the command register (factory reset) and the real-time clock. Also
// the main window's online button and two stubs the parameter transfer asks.
//
// All of them talk through the program's register link (ProgramLink) at
// DeviceAddress unless an address is given; without the link they fail
// without a request.

#include <QString>
#include <QtGlobal>

// ---------------------------------------------------------------- identification

// Reads the firmware number at DeviceAddress (no error window). A device that
// does not answer gives -1 for both outputs and no message; a firmware number
// outside 100..299 shows "The device connected is not a KX-ZEN60. ..." (when
// above 0) and gives -1. Otherwise the "Scan Results" window is filled with the
// firmware and the model name and, when the option "L12" is on, shown modally.
// True when the device was identified.
bool IdentifyDevice(int& FirmwareNumber, int& ModelNumber);
// The firmware number at DeviceAddress (136 for version 1.36), -1 on failure;
// no error window.
int ReadFirmwareNumber();
// The device offers no model register: the number of the model entry whose
// range holds 0 (0 with the built-in list), without device access.
int GetDeviceModelNumber();
// 136 gives "1.36" (two decimals in the locale form).
QString FormatFirmwareNumber(quint16 Number);
// The firmware revision at the address (0 on failure); no error window.
bool ReadRevision(quint8 Address, quint16& Revision);
// The address when a device answered there (ProbedRevision and ProbedModelName
// then describe it), else -1; no error window, Cancel ends the wait.
int ProbeNode(quint8 Address, const volatile bool* Cancel);

// ---------------------------------------------------------------- writes

// Writes the service access code to its register (one FC16 write; the error
// window may offer Ignore, which counts as a failure). An unlock asked for
// while one is under way (from a handler that runs in its waits) gives True at
// once and sends nothing. The code is written straight to the device: it never
// passes through a table column, a message or a log.
bool UnlockDevice();
// The same unlock at the address, with a cancel flag for its waits. On
// failure ErrorWasIgnored tells an error the user (or the option "Ignore
// parameter communication errors") let go from an Abort, a cancel or a
// closed link.
bool UnlockDeviceAt(quint8 Address, const volatile bool* Cancel, bool& ErrorWasIgnored);
// Unlocks, then writes the command (the factory-reset choice) to the command
// register without the error window. Either failure is reported to the user;
// True when the device took the command.
bool WriteCommandRegister(quint8 Value);
// The clock: year (2000..2047), month, day, hour, minute and second, each a
// single write to its own register in this order, without an unlock and with
// the error window offering no Ignore. The first failure ends the run and is
// reported naming the part that failed and the parts already set (the device
// has no way to set all six at once). True when all six were written.
bool WriteClock(quint16 Year, quint16 Month, quint16 Day, quint16 Hour, quint16 Minute,
                quint16 Second);

// ---------------------------------------------------------------- main window and stubs

// The main window's online switch, through the register link's hooks.
void SetOnlineButton();
void SetOfflineButton();
// The device reports no motor state: not running, and the answer is valid.
bool GetMotorRunning(bool& Running);
// The device takes written values at once: nothing to commit.
bool CommitParameters(quint8 Address);

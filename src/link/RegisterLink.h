#pragma once
// RegisterLink: the program's one Modbus link to the device and the register
// operations every other part of the program talks through. It opens the
// link from settings (the communication setup's stored values, or settings
// given), closes it, keeps the online state, and hands each link error the
// user is to decide to a hook: the "Error Detected" window in the program, a
// table of answers in tests. It owns no window.
//
// Register operations give True only when every register was read or
// written. A block whose error the user ignored (with wmoAllowIgnoreError)
// is done again register by register without further error questions; the
// registers that still fail are listed in FailedIndexes (positions in
// Values) and the result is False with ErrorWasIgnored set, so a caller
// skips those registers and goes on. A failed read leaves the caller's value
// in place: a register that could not be read is never handed out as 0.
// False without ErrorWasIgnored means the operation was aborted (the user's
// Abort, the cancel flag, a close of the link).

#include "CommSettings.h"
#include "WuvoModbus.h"

#include <array>
#include <functional>

// [0] the link was opened and not closed since; [1] the re-entrancy guard of
// the device unlock; [2] OnlineFlag when the communication setup was last
// shown.
extern std::array<quint8, 3> LinkFlags;

// The link's own count of attempts; tests shorten it.
struct RegisterLinkTiming {
    quint8 MaxAttempts = 5; // attempts of each request before the error question
};

// What the link asks of the windows above it; the program's wiring fills it.
struct RegisterLinkHooks {
    // The main window's online switch.
    std::function<void()> setOnlineButton = [] {};
    std::function<void()> setOfflineButton = [] {};
    // The user's answer to a link error (Retry, Ignore or Abort); Ignore is
    // only offered when allowIgnore. Without a hook the request is aborted.
    std::function<TWuvoModbus_ErrorEventAction(const QString& message, bool allowIgnore)>
        answerError;
};

class RegisterLink {
public:
    RegisterLink();
    // Closes the link.
    ~RegisterLink();
    RegisterLink(const RegisterLink&) = delete;
    RegisterLink& operator=(const RegisterLink&) = delete;

    // ---------------------------------------------------------------- link

    // The link settings the stored values describe (the active page's medium,
    // its port or address and its waits).
    static TWuvoModbus_Settings SettingsFor(const TCommSettings& values);
    // Opens the link to a single device; OnlineFlag, LinkFlags[0] and the
    // online switch follow the result. A failure leaves the program offline
    // after a warning.
    bool Open(const TWuvoModbus_Settings& settings);
    // Opens the link the values describe, a network when their connection
    // type is one.
    bool Open(const TCommSettings& values);
    // Opens from the stored values and takes DeviceAddress from them, as the
    // communication setup does when shown and accepted.
    bool OpenFromStoredSettings();
    // Clears NetworkScanned, closes the link, goes offline.
    void Close();
    bool IsConnected() const { return m_wumModbus.IsConnected(); }
    bool IsOpen() const { return m_wumModbus.IsOpen(); }
    // Online on a link that was opened as a network of several devices. It
    // follows the settings the link was opened with, not what a window
    // shows meanwhile; False whenever offline.
    bool IsMultiDrop() const;
    // The Modbus link itself (its settings, tests).
    TWuvoModbus& Modbus() { return m_wumModbus; }

    // ---------------------------------------------------------------- registers

    bool ReadHoldingRegister(quint8 DeviceAddress, quint16 FirstRegister, quint16& Value,
                             bool& ErrorWasIgnored, TWuvoModbus_Options Options,
                             const volatile bool* Cancel);
    bool ReadHoldingRegister(quint8 DeviceAddress, quint16 FirstRegister, quint16& Value,
                             TWuvoModbus_Options Options = {},
                             const volatile bool* Cancel = nullptr);
    bool ReadHoldingRegisters(quint8 DeviceAddress, quint16 FirstRegister, QList<quint16>& Values,
                              bool& ErrorWasIgnored, TWuvoModbus_Options Options,
                              const volatile bool* Cancel, QList<int>* FailedIndexes = nullptr);
    bool ReadHoldingRegisters(quint8 DeviceAddress, quint16 FirstRegister, QList<quint16>& Values,
                              TWuvoModbus_Options Options = {},
                              const volatile bool* Cancel = nullptr);
    bool WriteMultipleRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                const QList<quint16>& Values, bool& ErrorWasIgnored,
                                TWuvoModbus_Options Options, const volatile bool* Cancel,
                                QList<int>* FailedIndexes = nullptr);
    bool WriteMultipleRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                const QList<quint16>& Values, TWuvoModbus_Options Options = {},
                                const volatile bool* Cancel = nullptr);
    // One register, sent with function code 16 and a count of 1.
    bool WriteSingleRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 Value,
                             bool& ErrorWasIgnored, TWuvoModbus_Options Options,
                             const volatile bool* Cancel);
    bool WriteSingleRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 Value,
                             TWuvoModbus_Options Options = {},
                             const volatile bool* Cancel = nullptr);

    // The link's error event: the device's own words for four errors, then
    // Ignore without a question when the error may be ignored and the option
    // "Ignore parameter communication errors" is on, else the hook's answer.
    void ModbusError(TWuvoModbus_CheckResponseError Error, const QString& Description,
                     bool AllowIgnore, TWuvoModbus_ErrorEventAction& Action);

    static RegisterLinkTiming Timing;
    RegisterLinkHooks hooks;

private:
    bool open(const TWuvoModbus_Settings& settings, bool multiDrop);

    TWuvoModbus m_wumModbus;
    bool m_multiDrop = false; // as opened
};

// The program's link (created at start by the wiring, lives to the end);
// without it every device operation fails without a request.
extern RegisterLink* ProgramLink;

// The program's link is open as a network of several devices.
bool ProgramLinkIsMultiDrop();

#pragma once
// The Modbus master: one link (serial line or TCP connection) to the device,
// the request engine that frames, sends, receives and checks, and the
// function-code methods built on it.

#include "WuvoModbusErrors.h"
#include "WuvoModbusRequests.h"
#include "WuvoModbusSettings.h"
#include "WuvoModbusTransport.h"

#include <QList>
#include <atomic>
#include <memory>

class TWuvoModbus {
public:
    TWuvoModbus() = default;
    ~TWuvoModbus();
    TWuvoModbus(const TWuvoModbus&) = delete;
    TWuvoModbus& operator=(const TWuvoModbus&) = delete;

    // Where Open gets its transport from; without one, the machine's own
    // serial ports and TCP connections (MakeWuvoModbusTransport).
    void SetTransportFactory(TWuvoModbus_TransportFactory factory);

    // Closes the link first (a failed close fails the open), copies the
    // settings and opens a transport for their medium. The radio medium has
    // none and never opens. While a request is under way the open is
    // refused (False, the link unchanged): the close would only be pending
    // and a second port would be made over the live one.
    bool Open(const TWuvoModbus_Settings& settings);
    // Closes and frees the transport; while a request is under way the close
    // is only marked and happens when the last request ends. True when closed
    // (or pending).
    bool Close();
    // The serial port is open, or the TCP connection still reaches its peer;
    // False for radio.
    bool IsConnected() const;
    bool IsOpen() const { return m_blnOpen; }
    bool IsClosePending() const { return m_blnClosePending; }
    const TWuvoModbus_Settings& Settings() const { return m_wmsSettings; }
    // Requests under way.
    int BusyCount() const { return m_intBusy.load(); }
    // The Modbus TCP transaction identifier of the next request.
    quint16 TransactionIdentifier() const { return m_wrdTransactionIdentifier; }
    void SetTransactionIdentifier(quint16 value) { m_wrdTransactionIdentifier = value; }

    // One request: Request is the data after the function code, DataLength
    // the number of bytes the reply must carry after its function code; Data
    // receives them (empty on failure). RequestSettings may be null.
    // Each attempt waits Delay.BetweenCommands (handling events, ended by the
    // request's cancel flag: then nothing is sent and the result is wmeNone),
    // drops stale input, sends, and waits for the reply without handling
    // events. Transient errors are retried after Delay.TransientError up to
    // MaxAttempts attempts in a row; fatal errors and exhausted retries go to
    // m_evtError, whose answer ends the request (Abort, Ignore) or sends it
    // again (Retry).
    TWuvoModbus_CheckResponseError HandleRequest(quint8 DeviceAddress, quint8 FunctionCode,
                                                 const TWuvoBuffer& Request, int DataLength,
                                                 TWuvoBuffer& Data,
                                                 PWuvoModbus_RequestSettings RequestSettings);
    // The same for a function code's request, whose own reply check is part
    // of the result: a reply that passes the frame checks but carries other
    // data than the request asks for is wmeData_Fatal.
    TWuvoModbus_CheckResponseError HandleRequest(quint8 DeviceAddress, const TWuvoModbus_Pdu& Pdu,
                                                 TWuvoBuffer& Data,
                                                 PWuvoModbus_RequestSettings RequestSettings);

    // Each is True only when the request succeeded and its reply passed the
    // function code's check. Values.size() registers are read; outside
    // 1..125 (read) or 1..123 (write) registers nothing is sent.
    bool ReadHoldingRegisters(quint8 DeviceAddress, quint16 FirstRegister, QList<quint16>& Values,
                              PWuvoModbus_RequestSettings RequestSettings);
    // Value is 0 on failure.
    bool ReadHoldingRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16& Value,
                             PWuvoModbus_RequestSettings RequestSettings);
    bool WriteMultipleRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                const QList<quint16>& Values,
                                PWuvoModbus_RequestSettings RequestSettings);
    bool WriteMultipleRegisters(quint8 DeviceAddress, quint16 RegisterAddress, quint16 Value,
                                PWuvoModbus_RequestSettings RequestSettings);
    bool WriteSingleRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 Value,
                             PWuvoModbus_RequestSettings RequestSettings);
    bool WriteSingleCoil(quint8 DeviceAddress, quint16 CoilAddress, bool Value,
                         PWuvoModbus_RequestSettings RequestSettings);
    bool MaskWriteRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 AndMask,
                           quint16 OrMask, PWuvoModbus_RequestSettings RequestSettings);
    // Serial media only: on TCP media False without a request.
    bool Diagnostics_ReturnQueryData(quint8 DeviceAddress, quint16 Data,
                                     PWuvoModbus_RequestSettings RequestSettings);

    // Assigned by the owner.
    TWuvoModbus_ErrorEvent m_evtError;
    TWuvoModbus_ReceiveEvent m_evtReceive;
    TWuvoModbus_SendEvent m_evtSend;

private:
    // One exchange of a built frame: command delay, send, receive, frame
    // checks, then the function code's data check when a Pdu is given.
    TWuvoModbus_CheckResponseError PerformAttempt(const TWuvoBuffer& frame, int dataLength,
                                                  const TWuvoModbus_Pdu* pdu, TWuvoBuffer& data,
                                                  const TWuvoModbus_RequestSettings* settings);
    TWuvoModbus_CheckResponseError RunRequest(quint8 deviceAddress, quint8 functionCode,
                                              const TWuvoBuffer& request, int dataLength,
                                              const TWuvoModbus_Pdu* pdu, TWuvoBuffer& data,
                                              PWuvoModbus_RequestSettings settings);
    bool RunPdu(quint8 deviceAddress, const TWuvoModbus_Pdu& pdu, TWuvoBuffer& data,
                PWuvoModbus_RequestSettings settings);
    // After an attempt: True when the request is to be sent again.
    bool RetryDecision(TWuvoModbus_CheckResponseError result, int& attempts,
                       TWuvoModbus_Options options, PWuvoModbus_RequestSettings settings,
                       bool debugging);
    // The error event's answer (Abort without a handler, Ignore without
    // asking when ignoring is automatic; Ignore counts only where allowed).
    TWuvoModbus_ErrorEventAction ReportError(TWuvoModbus_CheckResponseError result,
                                             TWuvoModbus_Options options,
                                             PWuvoModbus_RequestSettings settings);
    void CloseNow();

    bool m_blnClosePending = false;
    bool m_blnOpen = false;
    TWuvoModbus_Settings m_wmsSettings;
    std::atomic<int> m_intBusy{0};
    std::unique_ptr<TWuvoModbus_Transport> m_trpLink; // exists only while open
    TWuvoModbus_TransportFactory m_fnTransportFactory;
    quint16 m_wrdTransactionIdentifier = 0;
};

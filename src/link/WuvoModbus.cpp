/*
 * Runs Modbus requests over one transport, which Open creates and CloseNow frees. Each public
 * request method builds a function code's Pdu and goes through RunPdu to RunRequest. RunRequest
 * builds the frame once and loops PerformAttempt (delay, send, receive, checks) under
 * RetryDecision (attempt count, error event, retry delay). m_intBusy counts the requests under
 * way, including requests started by event handlers during a delay. While it is above zero, Close
 * only sets m_blnClosePending, and the request that ends last performs the close.
 */
#include "WuvoModbus.h"

#include "WuvoModbusFrames.h"
#include "WuvoModbusReply.h"
#include "WuvoModbusResponse.h"
#include "WuvoShared.h"

// This closes at once, whatever m_intBusy holds, and frees the transport.
TWuvoModbus::~TWuvoModbus() {
    if (m_blnOpen)
        CloseNow();
}

void TWuvoModbus::SetTransportFactory(TWuvoModbus_TransportFactory factory) {
    m_fnTransportFactory = std::move(factory);
}

bool TWuvoModbus::Open(const TWuvoModbus_Settings& settings) {
    // Closing under a running request only marks the close; opening now
    // would leave the live port behind and let the pending close shut the
    // new one.
    if (m_intBusy.load() > 0)
        return false;
    // With m_intBusy at 0 here, Close shuts any old transport at once instead of leaving it
    // pending.
    if (!Close())
        return false;
    // The settings are stored before the radio check, so even a refused radio open replaces them.
    m_wmsSettings = settings;
    if (settings.Medium == wmmRadio)
        return false;
    std::unique_ptr<TWuvoModbus_Transport> transport =
        m_fnTransportFactory ? m_fnTransportFactory(settings) : MakeWuvoModbusTransport(settings);
    if (!transport || !transport->Open())
        return false; // the transport is freed again
    m_trpLink = std::move(transport);
    m_blnOpen = true;
    return true;
}

bool TWuvoModbus::Close() {
    if (!m_blnOpen)
        return true;
    // Cleared here so that a close done now leaves no pending flag behind, because CloseNow does
    // not touch the flag.
    m_blnClosePending = false;
    if (m_intBusy.load() > 0) {
        m_blnClosePending = true; // the last request to end closes
        return true;
    }
    CloseNow();
    return true;
}

void TWuvoModbus::CloseNow() {
    m_blnOpen = false;
    m_intBusy.store(0);
    if (m_trpLink) {
        // Unread input is dropped before the port is closed.
        m_trpLink->DiscardInput();
        m_trpLink->Close();
        m_trpLink.reset();
    }
}

bool TWuvoModbus::IsConnected() const {
    return m_blnOpen && m_wmsSettings.Medium != wmmRadio && m_trpLink && m_trpLink->IsConnected();
}

TWuvoModbus_CheckResponseError
TWuvoModbus::PerformAttempt(const TWuvoBuffer& frame, int dataLength, const TWuvoModbus_Pdu* pdu,
                            TWuvoBuffer& data, const TWuvoModbus_RequestSettings* settings) {
    data.clear();
    // Reported as fatal, so that RetryDecision sends it to the error event instead of retrying it
    // as a transient error.
    if (!m_blnOpen || !m_trpLink)
        return wmeSendRequest_Fatal;
    const volatile bool* cancel = settings ? settings->Cancel : nullptr;
    // Events are handled here: a handler may cancel the request, start one
    // of its own, or close the link (which then waits for this request).
    WaitMilliseconds(m_wmsSettings.Delay.BetweenCommands, cancel);
    // A cancelled request sends nothing and ends without an error.
    if (cancel && *cancel)
        return wmeNone;
    // Checked again because event handlers ran during the wait.
    if (!m_blnOpen || !m_trpLink)
        return wmeSendRequest_Fatal;

    // From here to the end of the reply no event is handled, so the frames
    // of a request started by a handler can never mix with this one's.
    // Bytes still waiting belong to an earlier exchange; dropping them just
    // before the send leaves only the reply to this request.
    m_trpLink->DiscardInput();
    if (!m_trpLink->Write(frame)) {
        m_trpLink->Reset();
        return wmeSendRequest_Fatal;
    }
    if (m_evtSend)
        m_evtSend(frame);

    const TWuvoModbus_Medium medium = m_wmsSettings.Medium;
    // echoLength is the frame's own size when the serial echo setting is on, and 0 otherwise.
    // ReceiveReply gets it together with the reply length expected for the medium and dataLength.
    const int echoLength = m_wmsSettings.GetSerialEcho() ? static_cast<int>(frame.size()) : 0;
    const TWuvoModbus_Reply reply =
        ReceiveReply(*m_trpLink, medium, echoLength, ExpectedResponseLength(medium, dataLength),
                     QDeadlineTimer(m_wmsSettings.Timeout.Response));
    if (reply.Failed)
        return wmeReceiveResponse_Transient;
    // More than one frame came at once on a stream: start it afresh so the
    // surplus cannot answer the next request.
    if (reply.Extra > 0 && IsTcpMedium(medium))
        m_trpLink->Reset();
    if (m_evtReceive)
        m_evtReceive(reply.Frame);

    // The link's options and the request's options are combined: a request can add options but
    // cannot remove the link's.
    TWuvoModbus_Options options = m_wmsSettings.Options;
    if (settings)
        options |= settings->Options;
    TWuvoModbus_CheckResponseError result =
        CheckResponse(medium, options, frame, reply.Frame, dataLength, data);
    // The Pdu's own check runs only on a reply that passed the frame checks and carried data.
    if (result == wmeNone && pdu && !data.isEmpty())
        result = CheckReplyData(*pdu, data);
    // Data is emptied on each error, so no caller sees a reply that failed a check.
    if (result != wmeNone)
        data.clear();
    return result;
}

TWuvoModbus_ErrorEventAction TWuvoModbus::ReportError(TWuvoModbus_CheckResponseError result,
                                                      TWuvoModbus_Options options,
                                                      PWuvoModbus_RequestSettings settings) {
    TWuvoModbus_ErrorEventAction action = meaAbort;
    if (options.testFlag(wmoAutoIgnoreError)) {
        action = meaIgnore;
    } else if (m_evtError) {
        const bool allowIgnore = options.testFlag(wmoAllowIgnoreError);
        m_evtError(result, WuvoModbusErrorText(result), allowIgnore, action);
        // Retry and Abort from the handler are always kept; only Ignore depends on the request's
        // permission.
        if (action == meaIgnore && !allowIgnore)
            action = meaAbort; // the request does not let its error pass
    }
    // Only an Ignore that stands marks the settings, and RunRequest's debug line reads this mark.
    if (action == meaIgnore && settings)
        settings->ErrorWasIgnored = true;
    return action;
}

bool TWuvoModbus::RetryDecision(TWuvoModbus_CheckResponseError result, int& attempts,
                                TWuvoModbus_Options options, PWuvoModbus_RequestSettings settings,
                                bool debugging) {
    // The result of every attempt, success included, is kept in the settings, so the caller sees
    // why the request ended.
    if (settings)
        settings->ResponseError = result;
    // Success and a pending close end the loop without asking the error event.
    if (result == wmeNone || m_blnClosePending)
        return false;
    // A close asked for from the error event's handler, or during the
    // retry delay, ends the request as well.
    if (IsFatalError(result)) {
        if (ReportError(result, options, settings) != meaRetry || m_blnClosePending)
            return false;
        // A fatal error answered with Retry restarts the count of attempts.
        attempts = 0;
    }
    const int maxAttempts =
        settings && settings->MaxAttempts > 0 ? settings->MaxAttempts : m_wmsSettings.MaxAttempts;
    // When neither the request nor the link sets a positive MaxAttempts, transient errors are
    // retried without limit and never reach the error event. With MaxAttempts 3, three failed
    // attempts raise the count to 1, 2 and 3; at 3 the error event is asked, and a Retry starts a
    // new series from 0.
    if (maxAttempts > 0) {
        ++attempts;
        if (debugging)
            DebugOutput(QStringLiteral("*** Retry attempt %1 of %2 for error: %3")
                            .arg(attempts)
                            .arg(maxAttempts)
                            .arg(WuvoModbusErrorText(result)));
        if (attempts >= maxAttempts) {
            if (ReportError(result, options, settings) != meaRetry || m_blnClosePending)
                return false;
            attempts = 0; // a new series
        }
    }
    const volatile bool* cancel = settings ? settings->Cancel : nullptr;
    // The retry delay also handles events and ends early on cancel. A cancel, or a close that
    // became pending during the delay, ends the request with the last error.
    WaitMilliseconds(m_wmsSettings.Delay.TransientError, cancel);
    return !(cancel && *cancel) && !m_blnClosePending;
}

TWuvoModbus_CheckResponseError TWuvoModbus::RunRequest(quint8 deviceAddress, quint8 functionCode,
                                                       const TWuvoBuffer& request, int dataLength,
                                                       const TWuvoModbus_Pdu* pdu,
                                                       TWuvoBuffer& data,
                                                       PWuvoModbus_RequestSettings settings) {
    data.clear();
    // Counted before anything else, so that a close asked for during any delay of this request
    // waits for it. No path skips the decrement below.
    m_intBusy.fetch_add(1);
    // A function code from the settings replaces the given one only when it lies in 1..127.
    if (settings && settings->FunctionCode >= 1 && settings->FunctionCode <= 127)
        functionCode = settings->FunctionCode;
    const TWuvoModbus_Options options =
        m_wmsSettings.Options | (settings ? settings->Options : TWuvoModbus_Options());
    const bool debugging = (settings && settings->Debugging) || m_wmsSettings.Debugging;

    // Built once: every attempt sends the same frame (same transaction
    // identifier).
    TWuvoBuffer frame;
    const bool built = BuildRequestAdu(m_wmsSettings.Medium, options, deviceAddress, functionCode,
                                       request, m_wrdTransactionIdentifier, frame);
    TWuvoModbus_CheckResponseError result = wmeNone;
    int attempts = 0;
    do {
        if (built)
            result = PerformAttempt(frame, dataLength, pdu, data, settings);
        else
            result = m_wmsSettings.Medium == wmmModbusAscii ? wmeEncodeAsciiAdu_Fatal
                                                            : wmeSendRequest_Fatal;
    } while (RetryDecision(result, attempts, options, settings, debugging));
    if (result != wmeNone)
        data.clear();

    // Once per request, whatever its result.
    if (m_wmsSettings.Medium == wmmModbusTcp)
        ++m_wrdTransactionIdentifier;

    if (debugging && result != wmeNone) {
        const bool ignored = settings && settings->ErrorWasIgnored;
        DebugOutput(
            (ignored ? QStringLiteral("+++ Error (Ignored): ") : QStringLiteral("+++ Error: ")) +
            WuvoModbusErrorText(result));
    }
    // Decremented before the pending check, so that Close sees this request gone and closes at
    // once when no other request is running.
    m_intBusy.fetch_sub(1);
    if (m_blnClosePending)
        Close(); // still pending while an outer request runs
    return result;
}

TWuvoModbus_CheckResponseError
TWuvoModbus::HandleRequest(quint8 DeviceAddress, quint8 FunctionCode, const TWuvoBuffer& Request,
                           int DataLength, TWuvoBuffer& Data,
                           PWuvoModbus_RequestSettings RequestSettings) {
    return RunRequest(DeviceAddress, FunctionCode, Request, DataLength, nullptr, Data,
                      RequestSettings);
}

TWuvoModbus_CheckResponseError
TWuvoModbus::HandleRequest(quint8 DeviceAddress, const TWuvoModbus_Pdu& Pdu, TWuvoBuffer& Data,
                           PWuvoModbus_RequestSettings RequestSettings) {
    return RunRequest(DeviceAddress, Pdu.FunctionCode, Pdu.Request, Pdu.DataLength, &Pdu, Data,
                      RequestSettings);
}

bool TWuvoModbus::RunPdu(quint8 deviceAddress, const TWuvoModbus_Pdu& pdu, TWuvoBuffer& data,
                         PWuvoModbus_RequestSettings settings) {
    // A cancelled request gives wmeNone without data, which is no success.
    return HandleRequest(deviceAddress, pdu, data, settings) == wmeNone &&
           CheckReplyData(pdu, data) == wmeNone;
}

bool TWuvoModbus::ReadHoldingRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                       QList<quint16>& Values,
                                       PWuvoModbus_RequestSettings RequestSettings) {
    TWuvoModbus_Pdu pdu;
    // The register count comes from Values.size(), so the caller sizes the list first.
    // ReadRegisterValues fills it only after the reply has passed both checks.
    if (!ReadHoldingRegistersPdu(FirstRegister, static_cast<int>(Values.size()), pdu))
        return false;
    TWuvoBuffer data;
    if (!RunPdu(DeviceAddress, pdu, data, RequestSettings))
        return false;
    ReadRegisterValues(data, Values);
    return true;
}

bool TWuvoModbus::ReadHoldingRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16& Value,
                                      PWuvoModbus_RequestSettings RequestSettings) {
    // A one-element list makes the read ask for exactly one register.
    QList<quint16> values(1, 0);
    const bool ok = ReadHoldingRegisters(DeviceAddress, RegisterAddress, values, RequestSettings);
    Value = ok ? values.front() : 0;
    return ok;
}

bool TWuvoModbus::WriteMultipleRegisters(quint8 DeviceAddress, quint16 FirstRegister,
                                         const QList<quint16>& Values,
                                         PWuvoModbus_RequestSettings RequestSettings) {
    TWuvoModbus_Pdu pdu;
    if (!WriteMultipleRegistersPdu(FirstRegister, Values, pdu))
        return false;
    TWuvoBuffer data;
    return RunPdu(DeviceAddress, pdu, data, RequestSettings);
}

bool TWuvoModbus::WriteMultipleRegisters(quint8 DeviceAddress, quint16 RegisterAddress,
                                         quint16 Value,
                                         PWuvoModbus_RequestSettings RequestSettings) {
    // A single value still goes through WriteMultipleRegistersPdu with a one-element list, not
    // through WriteSingleRegisterPdu.
    return WriteMultipleRegisters(DeviceAddress, RegisterAddress, QList<quint16>{Value},
                                  RequestSettings);
}

bool TWuvoModbus::WriteSingleRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 Value,
                                      PWuvoModbus_RequestSettings RequestSettings) {
    TWuvoBuffer data;
    // These Pdu builders return the Pdu directly and have no failure path, unlike the read and
    // multiple-write builders.
    return RunPdu(DeviceAddress, WriteSingleRegisterPdu(RegisterAddress, Value), data,
                  RequestSettings);
}

bool TWuvoModbus::WriteSingleCoil(quint8 DeviceAddress, quint16 CoilAddress, bool Value,
                                  PWuvoModbus_RequestSettings RequestSettings) {
    TWuvoBuffer data;
    return RunPdu(DeviceAddress, WriteSingleCoilPdu(CoilAddress, Value), data, RequestSettings);
}

bool TWuvoModbus::MaskWriteRegister(quint8 DeviceAddress, quint16 RegisterAddress, quint16 AndMask,
                                    quint16 OrMask, PWuvoModbus_RequestSettings RequestSettings) {
    TWuvoBuffer data;
    return RunPdu(DeviceAddress, MaskWriteRegisterPdu(RegisterAddress, AndMask, OrMask), data,
                  RequestSettings);
}

bool TWuvoModbus::Diagnostics_ReturnQueryData(quint8 DeviceAddress, quint16 Data,
                                              PWuvoModbus_RequestSettings RequestSettings) {
    // Tested against the link's stored medium, so on a TCP medium nothing is framed or sent.
    if (!IsSerialMedium(m_wmsSettings.Medium))
        return false;
    TWuvoBuffer data;
    return RunPdu(DeviceAddress, DiagnosticsReturnQueryDataPdu(Data), data, RequestSettings);
}

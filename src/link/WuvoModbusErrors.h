#pragma once
// The results of a Modbus request, their texts, and the events through which
// the link tells its owner about errors and frames.

#include "WuvoFrames.h"

#include <QString>
#include <functional>

// In this order; 1 to 17 are fatal (reported at once), 18 to 24 transient
// (retried first).
enum TWuvoModbus_CheckResponseError {
    wmeNone,
    wmeAscii_Lrc_Fatal,
    wmeData_Fatal,
    wmeDecodeAsciiAdu_Fatal,
    wmeEncodeAsciiAdu_Fatal,
    wmeExceptionCode_Fatal,
    wmeFunctionCode_Fatal,
    wmeIllegalDataAddress_Fatal,
    wmeIllegalDataValue_Fatal,
    wmeIllegalFunction_Fatal,
    wmeMedium_Fatal,
    wmeRtu_Crc_Fatal,
    wmeRtu_SlaveAddress_Fatal,
    wmeSendRequest_Fatal,
    wmeSlaveDeviceFailure_Fatal,
    wmeTcp_Length_Fatal,
    wmeTcp_ProtocolIdentifier_Fatal,
    wmeTcp_UnitIdentifier_Fatal,
    wmeGatewayPathUnavailable_Transient,
    wmeGatewayTargetDeviceFailedToRespond_Transient,
    wmeMemoryParityError_Transient,
    wmeNegativeAcknowledge_Transient,
    wmeReceiveResponse_Transient,
    wmeSlaveDeviceBusy_Transient,
    wmeTcp_TransactionIdentifier_Transient
};
inline constexpr int WuvoModbusResultCount = wmeTcp_TransactionIdentifier_Transient + 1;

// The user's text for a result; empty for wmeNone.
QString WuvoModbusErrorText(TWuvoModbus_CheckResponseError error);
// Retried silently before it is reported.
bool IsTransientError(TWuvoModbus_CheckResponseError error);
// Reported at once.
bool IsFatalError(TWuvoModbus_CheckResponseError error);
// The result for the exception code of an exception response: codes 1, 2, 3,
// 4, 6, 7, 8, 10 and 11 have their own results, every other code is unknown.
// Code 5 (acknowledge: the device is still working on the request) carries no
// answer and is retried as the busy device of code 6. Never wmeNone.
TWuvoModbus_CheckResponseError ExceptionCodeError(quint8 exceptionCode);

// The error event's answer.
enum TWuvoModbus_ErrorEventAction { meaAbort, meaIgnore, meaRetry };

// Raised with the result, its text and whether "ignore" may be answered;
// Action comes preset to meaAbort.
using TWuvoModbus_ErrorEvent =
    std::function<void(TWuvoModbus_CheckResponseError Error, const QString& Description,
                       bool AllowIgnore, TWuvoModbus_ErrorEventAction& Action)>;
// Raised with every request frame as it went out.
using TWuvoModbus_SendEvent = std::function<void(const TWuvoBuffer& Request)>;
// Raised with every response frame as it came in (after echo removal).
using TWuvoModbus_ReceiveEvent = std::function<void(const TWuvoBuffer& Response)>;

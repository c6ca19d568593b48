/*
 * Turns the link's results into user texts, sorts them into fatal and transient by their place in
 * the enum, and maps the exception code of a Modbus exception response to a result.
 * IsTransientError and IsFatalError test ranges of the enum's declaration order, so a result added
 * to the enum must go inside the right block or both tests sort it wrongly. WuvoModbusErrorText
 * has a case for each enumerator, and ExceptionCodeError yields results that it can then describe.
 */
#include "WuvoModbusErrors.h"

QString WuvoModbusErrorText(TWuvoModbus_CheckResponseError error) {
    switch (error) {
    case wmeNone:
        // wmeNone yields an empty string, the same as a value outside the enum does below.
        return QString();
    case wmeAscii_Lrc_Fatal:
        return QStringLiteral("Invalid checksum in response.");
    case wmeData_Fatal:
        return QStringLiteral("Not enough data in response.");
    case wmeDecodeAsciiAdu_Fatal:
        return QStringLiteral("Improperly formatted response.");
    case wmeEncodeAsciiAdu_Fatal:
        return QStringLiteral("Unable to format request.");
    case wmeExceptionCode_Fatal:
        return QStringLiteral("Unknown error in response.");
    case wmeFunctionCode_Fatal:
        return QStringLiteral("Incorrect function code in response.");
    case wmeIllegalDataAddress_Fatal:
        return QStringLiteral("Illegal data address.");
    case wmeIllegalDataValue_Fatal:
        return QStringLiteral("Illegal data value.");
    case wmeIllegalFunction_Fatal:
        return QStringLiteral("Illegal function.");
    case wmeMedium_Fatal:
        return QStringLiteral("Invalid medium selected.");
    case wmeRtu_Crc_Fatal:
        // The RTU CRC shares its text with the ASCII LRC; the result code still tells the two
        // apart.
        return QStringLiteral("Invalid checksum in response.");
    case wmeRtu_SlaveAddress_Fatal:
        return QStringLiteral("Incorrect device address in response.");
    case wmeSendRequest_Fatal:
        return QStringLiteral("Unable to send request.");
    case wmeSlaveDeviceFailure_Fatal:
        return QStringLiteral("Device failure.");
    case wmeTcp_Length_Fatal:
        return QStringLiteral("Incorrect length in response.");
    case wmeTcp_ProtocolIdentifier_Fatal:
        return QStringLiteral("Incorrect protocol identifier in response.");
    case wmeTcp_UnitIdentifier_Fatal:
        return QStringLiteral("Incorrect unit identifier in response.");
    case wmeGatewayPathUnavailable_Transient:
        return QStringLiteral("Gateway path unavailable.");
    case wmeGatewayTargetDeviceFailedToRespond_Transient:
        return QStringLiteral("Gateway target device failed to respond.");
    case wmeMemoryParityError_Transient:
        return QStringLiteral("Memory parity error.");
    case wmeNegativeAcknowledge_Transient:
        return QStringLiteral("Negative acknowledge.");
    case wmeReceiveResponse_Transient:
        return QStringLiteral("No response received.");
    case wmeSlaveDeviceBusy_Transient:
        return QStringLiteral("Device busy.");
    case wmeTcp_TransactionIdentifier_Transient:
        return QStringLiteral("Incorrect transaction identifier in response.");
    }
    // Reached only for a value outside the enumerators, such as one cast from an int, which gets
    // no text.
    return QString();
}

bool IsTransientError(TWuvoModbus_CheckResponseError error) {
    // wmeNone is 0 and falls below both ranges, so it is neither transient nor fatal; for example,
    // wmeSlaveDeviceBusy_Transient is 23, inside 18 to 24.
    return error >= wmeGatewayPathUnavailable_Transient &&
           error <= wmeTcp_TransactionIdentifier_Transient;
}

bool IsFatalError(TWuvoModbus_CheckResponseError error) {
    // Values 1 to 17; a value outside 0 to 24 passes neither this test nor the transient one.
    return error >= wmeAscii_Lrc_Fatal && error <= wmeTcp_UnitIdentifier_Fatal;
}

TWuvoModbus_CheckResponseError ExceptionCodeError(quint8 exceptionCode) {
    // Cases follow the Modbus exception codes; 0, 9 and anything above 11 reach the default.
    switch (exceptionCode) {
    case 1:
        return wmeIllegalFunction_Fatal;
    case 2:
        return wmeIllegalDataAddress_Fatal;
    case 3:
        return wmeIllegalDataValue_Fatal;
    case 4:
        return wmeSlaveDeviceFailure_Fatal;
    case 5: // acknowledge: the device took the request and is still at it,
            // so the answer is not there yet; asked again like a busy device
        return wmeSlaveDeviceBusy_Transient;
    case 6:
        return wmeSlaveDeviceBusy_Transient;
    case 7:
        return wmeNegativeAcknowledge_Transient;
    case 8:
        return wmeMemoryParityError_Transient;
    case 10:
        return wmeGatewayPathUnavailable_Transient;
    case 11:
        return wmeGatewayTargetDeviceFailedToRespond_Transient;
    default:
        // An unlisted code is fatal, so an unknown exception is reported at once instead of being
        // retried.
        return wmeExceptionCode_Fatal;
    }
}

/*
 * Chooses the byte pipe for the settings' medium: a serial transport for ASCII and RTU, a TCP
 * transport for both TCP media, otherwise none.
 */
#include "WuvoModbusTransport.h"

#include "WuvoModbusSerialTransport.h"
#include "WuvoModbusTcpTransport.h"

std::unique_ptr<TWuvoModbus_Transport>
MakeWuvoModbusTransport(const TWuvoModbus_Settings& settings) {
    if (IsSerialMedium(settings.Medium))
        return std::make_unique<TWuvoModbus_SerialTransport>(settings);
    if (IsTcpMedium(settings.Medium))
        return std::make_unique<TWuvoModbus_TcpTransport>(settings);
    return nullptr;
}

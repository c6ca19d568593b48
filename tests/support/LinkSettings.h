#pragma once
// The communication setup's stored settings as tests write them: one value,
// or the whole Ethernet page pointed at a simulator on loopback.

#include <QString>

void WriteLinkSetting(const QString& name, const QString& value);

// Modbus TCP (or RTU over TCP) to 127.0.0.1:port with the shortest request
// delay and the given response time-out.
void PointLinkAtSimulator(int port, int responseTimeoutMs, bool rtuOverTcp = false);

/*
 * Builds reply bytes for the link tests: hex text with spaces dropped, a CRC-16 appended low byte
 * first, or ASCII framing with an LRC. It also opens the fixture's link on a FakeTransport that
 * shares the fixture's state, so tests queue replies and read the written frames through that one
 * state object.
 */
#include "LinkFixture.h"

#include "WuvoFrames.h"

TWuvoBuffer Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', QByteArray()));
}

TWuvoBuffer WithCrc(const TWuvoBuffer& bytes) {
    TWuvoBuffer frame = bytes;
    const quint16 crc = Crc16Modbus(bytes);
    frame.append(static_cast<char>(crc & 0xFF));
    frame.append(static_cast<char>(crc >> 8));
    return frame;
}

TWuvoBuffer AsAscii(const TWuvoBuffer& bytes) {
    return ":" + (bytes + TWuvoBuffer(1, static_cast<char>(LrcModbus(bytes)))).toHex().toUpper() +
           "\r\n";
}

void LinkFixture::OpenLink(TWuvoModbus_Medium medium, TWuvoModbus_Options options) {
    settings.Medium = medium;
    settings.Options = options;
    link.SetTransportFactory(
        [this](const TWuvoModbus_Settings&) { return std::make_unique<FakeTransport>(state); });
    ASSERT_TRUE(link.Open(settings));
}

void LinkFixture::Reopen(TWuvoModbus_Medium medium, TWuvoModbus_Options options) {
    link.Close();
    // Resetting the state clears queued replies, written frames and the open and close counts left
    // by the earlier link.
    state = FakeTransportState();
    OpenLink(medium, options);
    link.SetTransactionIdentifier(0);
}

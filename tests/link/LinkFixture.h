#pragma once
// A link opened on a FakeTransport, and helpers to write reply bytes.

#include "FakeTransport.h"
#include "WuvoModbus.h"

#include <gtest/gtest.h>

// Bytes from hexadecimal text, spaces ignored ("01 03 04").
TWuvoBuffer Hex(const char* text);
// The bytes followed by their CRC-16, low byte first.
TWuvoBuffer WithCrc(const TWuvoBuffer& bytes);
// ":" + hex + LRC + CR LF around the bytes.
TWuvoBuffer AsAscii(const TWuvoBuffer& bytes);

class LinkFixture : public ::testing::Test {
protected:
    // No command or retry delay, and one attempt: each request is one
    // exchange unless a test asks for retries.
    LinkFixture() {
        settings.Delay = {0, 0};
        settings.MaxAttempts = 1;
    }

    // Opens the link on the medium with a fake transport.
    void OpenLink(TWuvoModbus_Medium medium, TWuvoModbus_Options options = TWuvoModbus_Options());
    // Opens the link afresh on the medium, with a new fake transport and
    // transaction identifier 0.
    void Reopen(TWuvoModbus_Medium medium, TWuvoModbus_Options options = TWuvoModbus_Options());
    // One reply to the next request, in one read or in the given chunks.
    void Reply(const TWuvoBuffer& bytes) { state.Replies.push_back({bytes}); }
    void ReplyInChunks(const QList<TWuvoBuffer>& chunks) { state.Replies.push_back(chunks); }

    FakeTransportState state;
    TWuvoModbus link;
    TWuvoModbus_Settings settings;
};

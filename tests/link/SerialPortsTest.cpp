// The port list's preference for the stable /dev/serial/by-id names.

#include "SerialPorts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(SerialPortNames, ByIdLinkIsPreferredToTheDevicePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("by-id")));
    const QString usb0 = root.filePath(QStringLiteral("ttyUSB0"));
    const QString usb1 = root.filePath(QStringLiteral("ttyUSB1"));
    for (const QString& device : {usb0, usb1}) {
        QFile f(device);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString byId = root.filePath(QStringLiteral("by-id"));
    // Two names for USB0: the first by name wins; a relative link counts too.
    ASSERT_TRUE(QFile::link(usb0, byId + QStringLiteral("/usb-Maker_B-if00-port0")));
    ASSERT_TRUE(QFile::link(usb0, byId + QStringLiteral("/usb-Maker_A-if00-port0")));
    ASSERT_EQ(::symlink("../ttyUSB1", qPrintable(byId + QStringLiteral("/usb-Other-if00"))), 0);

    EXPECT_EQ(PreferredSerialPortName(usb0, byId), byId + "/usb-Maker_A-if00-port0");
    EXPECT_EQ(PreferredSerialPortName(usb1, byId), byId + "/usb-Other-if00");
    // No link, no folder, no device: the path as it is.
    const QString plain = root.filePath(QStringLiteral("ttyS0"));
    EXPECT_EQ(PreferredSerialPortName(plain, byId), plain);
    EXPECT_EQ(PreferredSerialPortName(usb0, root.filePath(QStringLiteral("none"))), usb0);
}

} // namespace

#pragma once
// The machine's serial ports as the communication setup offers them: each
// port under its stable /dev/serial/by-id name when one links to it (the
// name survives replugging, /dev/ttyUSB0 does not), else under its device
// path.

#include <QList>
#include <QString>

struct TSerialPortChoice {
    QString Path;        // what is opened and stored
    QString Description; // maker and product, for the tool tip
};

// The by-id name in byIdFolder that links to location, or location itself.
// The first by name wins when several link to it.
QString PreferredSerialPortName(const QString& location, const QString& byIdFolder);

// The machine's serial ports, sorted by path.
QList<TSerialPortChoice>
MachineSerialPorts(const QString& byIdFolder = QStringLiteral("/dev/serial/by-id"));

/*
 * Lists the machine's serial ports for the communication setup. Each port is named by the by-id
 * link that resolves to the same device, or by its own path when none does. Its description joins
 * maker and product. The list is then sorted by path.
 */
#include "SerialPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

QString PreferredSerialPortName(const QString& location, const QString& byIdFolder) {
    // An empty canonical path (a location that does not exist) returns the location unchanged.
    const QString target = QFileInfo(location).canonicalFilePath();
    if (target.isEmpty())
        return location;
    const QFileInfoList links =
        QDir(byIdFolder)
            .entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links)
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    return location;
}

QList<TSerialPortChoice> MachineSerialPorts(const QString& byIdFolder) {
    QList<TSerialPortChoice> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        // The description joins the manufacturer and the description, the latter only when it
        // differs; an empty manufacturer and "USB Serial" give "USB Serial".
        QString description = info.manufacturer();
        if (!info.description().isEmpty() && info.description() != description)
            description +=
                (description.isEmpty() ? QString() : QStringLiteral(" ")) + info.description();
        ports.append(
            {PreferredSerialPortName(info.systemLocation(), byIdFolder), description.trimmed()});
    }
    // Sorted by path, whatever order the system listed the ports in.
    std::sort(
        ports.begin(), ports.end(),
        [](const TSerialPortChoice& a, const TSerialPortChoice& b) { return a.Path < b.Path; });
    return ports;
}

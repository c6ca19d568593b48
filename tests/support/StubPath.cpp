/*
 * Writes one stub program into the folder StubPath put on PATH, as a shell script its owner can
 * run.
 */
#include "StubPath.h"

#include <QFile>
#include <gtest/gtest.h>

void StubPath::add(const QString& name, const QByteArray& body) {
    QFile file(m_dir.path() + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

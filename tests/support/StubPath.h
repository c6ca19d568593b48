#pragma once
// Replaces PATH with a folder of stub programs for the life of the object, so
// a test can stand in for a desktop tool (xdg-email, xdg-mime) or take it
// away.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class StubPath {
public:
    StubPath() : m_old(qgetenv("PATH")) { qputenv("PATH", m_dir.path().toLocal8Bit()); }
    ~StubPath() { qputenv("PATH", m_old); }
    StubPath(const StubPath&) = delete;
    StubPath& operator=(const StubPath&) = delete;
    // A shell script named name with the given body.
    void add(const QString& name, const QByteArray& body);
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

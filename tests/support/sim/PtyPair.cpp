/*
 * Runs socat as a child process to make a pair of linked raw pseudo terminals whose links sit in
 * the object's temporary folder. The constructor and restart start socat and poll until both links
 * appear. kill and the destructor end it, which takes the line away from both peers. m_ready and
 * m_error report the last start.
 */
#include "PtyPair.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace zen60sim {

PtyPair::PtyPair(int timeoutMs) {
    restart(timeoutMs);
}

PtyPair::~PtyPair() {
    kill();
}

bool PtyPair::restart(int timeoutMs) {
    // Any earlier socat is ended first, so the links are made afresh under the same two names.
    kill();
    m_ready = false;
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // ignoreeof keeps the pair alive when a user of one end closes it, as a
    // serial line outlives the programs that open it.
    const QString end = QStringLiteral("pty,raw,echo=0,ignoreeof,link=");
    m_socat.setProgram(QStringLiteral("socat"));
    m_socat.setArguments({end + programEnd(), end + deviceEnd()});
    m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_socat.start();
    if (!m_socat.waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("socat did not start: ") + m_socat.errorString();
        return false;
    }
    // Checks every 2 ms and gives up early if socat has exited, since the links would never
    // appear.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (QFileInfo::exists(programEnd()) && QFileInfo::exists(deviceEnd())) {
            m_ready = true;
            return true;
        }
        if (m_socat.state() != QProcess::Running)
            break;
        QThread::msleep(2);
    }
    m_error = QStringLiteral("socat made no pty pair");
    // A half-made pair is not left running.
    kill();
    return false;
}

void PtyPair::kill() {
    if (m_socat.state() != QProcess::NotRunning) {
        m_socat.terminate();
        // If socat is still running 2 s after terminate, it is killed.
        if (!m_socat.waitForFinished(2000)) {
            m_socat.kill();
            m_socat.waitForFinished(2000);
        }
    }
    m_ready = false;
}

} // namespace zen60sim

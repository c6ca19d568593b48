#pragma once
// A pair of connected pseudo terminals made by socat, for serial tests
// without hardware: the program opens programEnd(), the simulator (or any
// peer) deviceEnd(). Both are symbolic links in a private temporary folder.
// Ending the pair (kill() or the destructor) is the loss of the line.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zen60sim {

class PtyPair {
public:
    // Starts socat and waits (at most timeoutMs) until both links exist.
    explicit PtyPair(int timeoutMs = 5000);
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }
    QString programEnd() const { return m_dir.filePath(QStringLiteral("zen-A")); }
    QString deviceEnd() const { return m_dir.filePath(QStringLiteral("zen-B")); }

    // Ends socat: both ends vanish and their readers see the line gone.
    void kill();
    // Starts a new pair under the same two names.
    bool restart(int timeoutMs = 5000);

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    bool m_ready = false;
    QString m_error;
};

} // namespace zen60sim

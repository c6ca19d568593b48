#pragma once
// A real full disk: a small tmpfs mounted over a fresh folder, in a mount
// namespace of the calling thread alone (nothing outside the test sees it,
// and it goes when the process ends). fill() leaves only the given room, so
// a write beyond it fails with ENOSPC as on a full disk. Mounting needs the
// right to (root or CAP_SYS_ADMIN); without it active() is false and why()
// says so, and the caller stands in with a file-size limit (FileSizeLimit.h)
// or skips.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

class FullFileSystem {
public:
    explicit FullFileSystem(qint64 bytes) {
        if (!m_folder.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        if (!privateMounts())
            return;
        const QByteArray where = QFile::encodeName(m_folder.path());
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            m_why = QStringLiteral("tmpfs cannot be mounted here: ") +
                    QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~FullFileSystem() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    bool active() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    // Bytes still free.
    qint64 available() const {
        struct statvfs s {};
        if (::statvfs(QFile::encodeName(path()).constData(), &s) != 0)
            return -1;
        return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_frsize);
    }

    // Takes all free space but `room` bytes (whole pages: less than one page
    // leaves none) with a file of its own, ".filler", which lists of the
    // folder should leave out.
    bool fill(qint64 room) {
        QFile filler(filePath(FillerName));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        constexpr qint64 Page = 4096;
        const qint64 take = available() - room / Page * Page;
        const QByteArray block(Page, '\0');
        for (qint64 written = 0; written + block.size() <= take; written += block.size())
            if (filler.write(block) != block.size())
                return false;
        return filler.flush() && available() <= room;
    }

    static inline const QString FillerName = QStringLiteral(".filler");

private:
    // This thread's own mount namespace, its mounts private, so that a mount
    // made here is seen nowhere else.
    bool privateMounts() {
        static thread_local bool done = false;
        if (done)
            return true;
        if (::unshare(CLONE_NEWNS) != 0) {
            m_why = QStringLiteral("no mount namespace of its own here: ") +
                    QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            m_why = QStringLiteral("mounts cannot be made private here: ") +
                    QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        done = true;
        return true;
    }

    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_why;
};

#pragma once
// The update server's info file: which version it offers, what is new in it
// and the files that make it up. The file is JSON:
//
//   {
//     "version": "2.9.1.0",
//     "whatsNew": "Plain text, shown as typed.",
//     "files": [
//       { "name": "zolan_2.9.1.0_amd64.deb",
//         "url": "zolan_2.9.1.0_amd64.deb",
//         "size": 1234567,
//         "sha256": "<64 hexadecimal digits>" }
//     ]
//   }
//
// A file's "url" may be relative to the info file's own address; only http
// and https addresses are taken. Everything in the file is outside input: a
// file name decides where a download is written, so only a plain name is
// accepted, and one bad entry refuses the whole update.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

struct UpdateFile {
    QString name;      // a plain file name, written into the download folder
    QUrl url;          // where it is downloaded from
    qint64 size = 0;   // its exact size in bytes
    QByteArray sha256; // its SHA-256 digest (32 bytes)
};

struct UpdateInfo {
    QString version;
    QString whatsNew;
    QList<UpdateFile> files;
};

// The largest info file read, and the largest single file it may list.
inline constexpr qint64 MaxUpdateInfoBytes = 1024 * 1024;
inline constexpr qint64 MaxUpdateFileBytes = qint64(4) * 1024 * 1024 * 1024;

// Reads an info file fetched from base. None when anything in it is missing,
// malformed or unsafe; error then says what (for the trace, never shown).
std::optional<UpdateInfo> ParseUpdateInfo(const QByteArray& text, const QUrl& base,
                                          QString* error = nullptr);

// A name that stays inside the folder it is written to: not empty, not "."
// or "..", no "/" or "\", no control characters, at most 255 bytes.
bool IsPlainFileName(const QString& name);

// Compares dotted version numbers component by component as whole numbers
// (a missing component counts 0): <0, 0 or >0. None when either is not made
// of decimal numbers.
std::optional<int> CompareVersions(const QString& a, const QString& b);

// An update is available when the info's version is newer than current and
// it lists at least one file.
bool IsUpdateAvailable(const UpdateInfo& info, const QString& current);

#pragma once
// The program's text files: 8-bit Windows-1252 text with CR LF line ends,
// byte for byte the same on every system ("°" is 0xB0).
// A file being written goes to a temporary file that replaces the target only
// when it is closed successfully, so a failed write never loses the old file.
// A recording is the exception: it is a plain file under its own name from
// the moment it is created, each write goes straight to the operating system,
// so a crash or a kill keeps every line written before it.
// While a file is being written, the shared variable refuses to open another
// one (false, with the reason in refusal()): the file being written is never
// dropped on the quiet.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

// Windows-1252: Latin-1 plus the 0x80-0x9F block. Characters the code page
// lacks are written as '?'.
QByteArray EncodeWindows1252(const QString& text);
QString DecodeWindows1252(const QByteArray& bytes);

class QFileDevice;

// One text file open for reading or for writing.
class TTextFile {
public:
    TTextFile();
    ~TTextFile();
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    bool isOpen() const;
    bool isWriting() const;
    // A recording file (createRecording) is open.
    bool isRecording() const;
    QString fileName() const;

    // Reading: the whole file is taken at open; lines end at CR LF, LF or CR.
    // Refused while a file is being written.
    bool openForRead(const QString& fileName);
    bool atEnd() const;
    bool readLine(QString& line);
    // The file read ended in the middle of its last line (no line end after
    // it): that line was most likely cut short.
    bool endedInsideLine() const { return m_endedInsideLine; }

    // Writing a file that is saved whole (see above). Refused while another
    // file is being written.
    bool create(const QString& fileName);
    // Writing a recording: the file is created (or emptied) under its name and
    // every write goes to the operating system at once. A write that fails
    // (a full disk) is taken back whole, so the file ends with the last line
    // written in full; later writes are refused.
    bool createRecording(const QString& fileName);
    bool write(const QString& text);
    bool writeLine(const QString& line = QString());
    // Hands what was written so far to the operating system (into the
    // working file until the close commits it): other readers see it and it
    // outlives a crash of the program, while the system writes it to disk in
    // its own time. False on a write error.
    bool flush();
    // Ends reading, or commits a file being written; false when a write, the
    // final flush or the commit failed (the previous file is then untouched).
    // A recording is closed as it stands; false only when the close itself
    // failed (a failed write was reported by that write).
    bool close();
    // Why the last file written could not be saved; empty after a success.
    QString errorString() const;
    // Why the last open or create was refused (another file is being
    // written); empty when it was not.
    QString refusal() const { return m_refusal; }
    // Drops a file being written without touching the target; a recording is
    // closed and keeps what it holds.
    void cancel();

private:
    bool refuseWhileWriting();
    // The steps create and createRecording share: refused while another
    // file is written, the open file closed, then the new one opened (a
    // whole-or-nothing file, or a recording written as it goes).
    bool openWriter(const QString& fileName, bool recording);
    void failWrite();

    QString m_fileName;
    // A file being read: its bytes, and where the next line starts.
    QByteArray m_bytes;
    qsizetype m_next = 0;
    bool m_reading = false;
    bool m_endedInsideLine = false;
    std::unique_ptr<QFileDevice> m_writer;
    bool m_recording = false;
    qint64 m_writtenWhole = 0; // bytes of a recording written in full
    bool m_writeFailed = false;
    QString m_errorString;
    QString m_refusal;
};

// The routines the program's file code is written against.
bool OpenTextFileForRead(const QString& fileName, TTextFile& file);
// Creates (or will replace on close) the file; false when it cannot be written.
bool CreateTextFile(const QString& fileName, TTextFile& file);
// Creates (or empties) a recording file under its name (see createRecording).
bool CreateRecordingFile(const QString& fileName, TTextFile& file);
// Closes the file; for a file being written, false when it could not be saved.
bool CloseTextFile(TTextFile& file);
// True when the file's last byte is not a line end: the program ends every
// line it writes, so such a file was most likely cut short. False for an empty
// or unreadable file.
bool TextFileEndsInsideLine(const QString& fileName);
// The question a command asks before it reads such a file (Yes/No, No first).
inline const QString CutFileQuestion =
    QStringLiteral("The file ends in the middle of a line and may be incomplete. Open it anyway?");
// Options: bit 0 hand out only lines that carry the prefix, bit 1 trim.
bool ReadTextLine(TTextFile& file, QString& line, const QString& prefix = QString(),
                  quint8 options = 0);

// The program's 8-bit text files, read whole and written through a save file
// that replaces the target only on a successful close; recordings written as
// plain files, line by line.

#include "TextFile.h"
#include "WuvoShared.h"

#include <QFile>
#include <QSaveFile>

TTextFile::TTextFile() = default;

TTextFile::~TTextFile() {
    // A file still being written was never closed: its content is incomplete,
    // so the target keeps what it had. A recording keeps what it holds.
    cancel();
}

bool TTextFile::isOpen() const {
    return m_reading || m_writer != nullptr;
}

bool TTextFile::isWriting() const {
    return m_writer != nullptr;
}

bool TTextFile::isRecording() const {
    return m_writer != nullptr && m_recording;
}

bool TTextFile::refuseWhileWriting() {
    m_refusal.clear();
    if (!m_writer)
        return false;
    m_refusal = m_recording
                    ? QStringLiteral("A recording is being written to \"%1\". Switch recording "
                                     "off before another file is opened.")
                          .arg(m_fileName)
                    : QStringLiteral("The file \"%1\" is still being written. It must be "
                                     "closed before another file is opened.")
                          .arg(m_fileName);
    return true;
}

QString TTextFile::fileName() const {
    return m_fileName;
}

bool TTextFile::openForRead(const QString& fileName) {
    if (refuseWhileWriting())
        return false;
    close();
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    m_endedInsideLine = !bytes.isEmpty() && !bytes.endsWith('\r') && !bytes.endsWith('\n');
    // The bytes are kept as they are, one byte a character, and each line is
    // decoded as it is read: a large file is held once, not again as text and
    // as lines.
    m_bytes = std::move(bytes);
    m_next = 0;
    m_reading = true;
    m_fileName = fileName;
    return true;
}

bool TTextFile::atEnd() const {
    return !m_reading || m_next >= m_bytes.size();
}

bool TTextFile::readLine(QString& line) {
    if (atEnd())
        return false;
    const char* data = m_bytes.constData();
    const qsizetype n = m_bytes.size();
    qsizetype end = m_next;
    while (end < n && data[end] != '\r' && data[end] != '\n')
        ++end;
    line = DecodeWindows1252(QByteArray::fromRawData(data + m_next, end - m_next));
    // CR LF, LF or CR ends the line; a last line without a line end is still a line.
    if (end < n && data[end] == '\r' && end + 1 < n && data[end + 1] == '\n')
        ++end;
    m_next = end + 1;
    return true;
}

bool TTextFile::create(const QString& fileName) {
    return openWriter(fileName, false);
}

bool TTextFile::createRecording(const QString& fileName) {
    return openWriter(fileName, true);
}

bool TTextFile::openWriter(const QString& fileName, bool recording) {
    if (refuseWhileWriting())
        return false;
    close();
    m_errorString.clear();
    if (fileName.isEmpty())
        return false;
    std::unique_ptr<QFileDevice> writer;
    QIODevice::OpenMode mode = QIODevice::WriteOnly;
    if (recording) {
        // Unbuffered: each line is one write to the operating system, so the
        // file never holds part of a line that a kill interrupted.
        writer = std::make_unique<QFile>(fileName);
        mode |= QIODevice::Truncate | QIODevice::Unbuffered;
    } else {
        writer = std::make_unique<QSaveFile>(fileName);
    }
    if (!writer->open(mode)) {
        m_errorString = writer->errorString();
        return false;
    }
    m_writer = std::move(writer);
    m_recording = recording;
    m_writtenWhole = 0;
    m_writeFailed = false;
    m_fileName = fileName;
    return true;
}

void TTextFile::failWrite() {
    // A write cut short by a full disk sets no error of its own.
    if (!m_writeFailed)
        m_errorString = m_writer->error() != QFileDevice::NoError
                            ? m_writer->errorString()
                            : QStringLiteral("Only part of the data could be written.");
    m_writeFailed = true;
    // A recording keeps no part of the line that did not fit: it ends with
    // the last line written whole.
    if (m_recording)
        static_cast<QFile*>(m_writer.get())->resize(m_writtenWhole);
}

bool TTextFile::write(const QString& text) {
    if (!m_writer)
        return false;
    // After a failure a recording takes nothing more: a later, shorter line
    // might fit and leave a gap in the records.
    if (m_recording && m_writeFailed)
        return false;
    const QByteArray bytes = EncodeWindows1252(text);
    if (m_writer->write(bytes) != bytes.size()) {
        failWrite();
        return false;
    }
    if (m_recording)
        m_writtenWhole += bytes.size();
    return true;
}

bool TTextFile::writeLine(const QString& line) {
    return write(line + QStringLiteral("\r\n"));
}

bool TTextFile::flush() {
    if (!m_writer)
        return false;
    if (!m_writeFailed && !m_writer->flush()) {
        m_errorString = m_writer->errorString();
        m_writeFailed = true;
    }
    return !m_writeFailed;
}

bool TTextFile::close() {
    if (m_reading) {
        m_reading = false;
        m_bytes = QByteArray();
        m_next = 0;
        return true;
    }
    if (!m_writer)
        return true;
    if (m_recording) {
        // Everything written is already with the operating system.
        m_writer->close();
        const bool closed = m_writer->error() == QFileDevice::NoError;
        if (!closed)
            m_errorString = m_writer->errorString();
        m_writer.reset();
        m_recording = false;
        m_writeFailed = false;
        return closed;
    }
    // The last bytes still sit in the save file's buffer, so a full disk may
    // only show when they are flushed. commit() puts the temporary file in
    // place even after a failed flush: a failure cancels the save first, and
    // the old file keeps every byte.
    if (!m_writeFailed && (!m_writer->flush() || m_writer->error() != QFileDevice::NoError))
        m_writeFailed = true;
    auto* saveFile = static_cast<QSaveFile*>(m_writer.get());
    if (m_writeFailed) {
        if (m_errorString.isEmpty())
            m_errorString = m_writer->errorString();
        saveFile->cancelWriting();
    }
    const bool committed = saveFile->commit() && !m_writeFailed;
    if (!committed && m_errorString.isEmpty())
        m_errorString = m_writer->errorString();
    m_writer.reset();
    m_writeFailed = false;
    return committed;
}

QString TTextFile::errorString() const {
    return m_errorString;
}

void TTextFile::cancel() {
    if (!m_writer)
        return;
    if (m_recording) {
        m_writer->close();
    } else {
        auto* saveFile = static_cast<QSaveFile*>(m_writer.get());
        saveFile->cancelWriting();
        saveFile->commit(); // drops the temporary file, leaves the target alone
    }
    m_writer.reset();
    m_recording = false;
    m_writeFailed = false;
}

bool OpenTextFileForRead(const QString& fileName, TTextFile& file) {
    return file.openForRead(fileName);
}

bool CreateTextFile(const QString& fileName, TTextFile& file) {
    return file.create(fileName);
}

bool CreateRecordingFile(const QString& fileName, TTextFile& file) {
    return file.createRecording(fileName);
}

bool CloseTextFile(TTextFile& file) {
    return file.close();
}

bool TextFileEndsInsideLine(const QString& fileName) {
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return false;
    if (!file.seek(file.size() - 1))
        return false;
    char last = 0;
    if (!file.getChar(&last))
        return false;
    return last != '\r' && last != '\n';
}

bool ReadTextLine(TTextFile& file, QString& line, const QString& prefix, quint8 options) {
    const bool onlyPrefixed = (options & 0x01) != 0;
    const bool trim = (options & 0x02) != 0;
    line.clear();
    QString raw;
    if (!file.readLine(raw))
        return false;
    if (trim)
        raw = TrimText(raw);
    bool carried = prefix.isEmpty();
    if (!prefix.isEmpty() && raw.startsWith(prefix, Qt::CaseInsensitive)) {
        raw.remove(0, prefix.size());
        if (trim)
            raw = TrimText(raw);
        carried = true;
    }
    if (onlyPrefixed && !carried)
        return false; // the line is consumed all the same
    line = raw;
    return true;
}

#include "WholeFile.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <memory>
#include <vector>

namespace {

// The content is made in memory first: a producer may seek (picture
// writers do) and need not check every write; then it goes to the file in
// one checked write. A short write (a file-size limit, a full disk) shows as
// a file smaller than the content, which fstat reveals after the flush.
bool produceInto(QSaveFile& file, int index,
                 const std::function<bool(int index, QIODevice&)>& produce) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!produce(index, buffer))
        return false;
    const QByteArray& bytes = buffer.data();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
           file.size() == bytes.size() && file.error() == QFileDevice::NoError;
}

} // namespace

bool WriteWholeFile(const QString& fileName, const std::function<bool(QIODevice&)>& produce) {
    return WriteWholeFiles({fileName},
                           [&produce](int, QIODevice& device) { return produce(device); });
}

bool WriteWholeFiles(const QStringList& fileNames,
                     const std::function<bool(int index, QIODevice&)>& produce) {
    if (fileNames.isEmpty())
        return false;
    // An uncommitted QSaveFile removes its temporary file when destroyed.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (int i = 0; i < fileNames.size(); ++i) {
        auto file = std::make_unique<QSaveFile>(fileNames[i]);
        if (!produceInto(*file, i, produce))
            return false;
        files.push_back(std::move(file));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i]->commit()) {
            for (std::size_t done = 0; done < i; ++done)
                QFile::remove(fileNames[static_cast<int>(done)]);
            return false;
        }
    }
    return true;
}

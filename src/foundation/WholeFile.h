#pragma once
// Files that are written whole or not at all. The content is made in memory,
// then goes to a temporary file beside the target (same folder, so the last step is a
// rename on one file system); only when every byte was written does it take
// the target's name. A failed write (no folder, full disk, a producer that
// gives up) leaves the target as it was and no temporary file behind.

#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

// Writes one file; produce fills the device and says whether it succeeded.
bool WriteWholeFile(const QString& fileName, const std::function<bool(QIODevice&)>& produce);

// Writes several files (the pages of one export) as one: produce is called
// for each index in turn; the files take their names only when all were
// written. Should a rename fail half-way, the files already renamed are
// removed again.
bool WriteWholeFiles(const QStringList& fileNames,
                     const std::function<bool(int index, QIODevice&)>& produce);

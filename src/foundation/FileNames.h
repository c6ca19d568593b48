#pragma once
// File names the commands check and correct: the extension of a chosen name,
// and the name with another extension.

#include <QString>

// The extension of the file-name part, with its dot ("p.txt" -> ".txt"); empty
// when the name has none. A dot in a folder name does not count.
QString FileNameExtension(const QString& fileName);
// The name with its last extension (if any) replaced by the given one, which
// starts with its dot.
QString ReplaceFileNameExtension(const QString& fileName, const QString& extension);

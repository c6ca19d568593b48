/*
 * Derives the CSV file name from the file-name part of the chosen path, and builds the proposed
 * name from the project's file name or name.
 */
#include "TrendCsvTarget.h"

#include <QFileInfo>

namespace {

const QString CsvExtension = QStringLiteral("CSV");

} // namespace

TTrendCsvTarget TrendCsvTarget(const QString& chosen) {
    const QString name = QFileInfo(chosen).fileName();
    // A path whose file-name part is empty, such as one ending in a slash, gives an empty target.
    if (name.isEmpty())
        return {};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name that only starts with a dot (".data") has no extension.
    if (dot <= 0)
        return {chosen + QLatin1Char('.') + CsvExtension, false};
    if (name.mid(dot + 1) == CsvExtension)
        return {chosen, false};
    // Example: "dir/data.txt" has name "data.txt" of 8 characters with the dot at 4, so 4
    // characters are cut, giving "dir/data", then "dir/data.CSV" with the warning flag.
    const QString stem = chosen.left(chosen.size() - (name.size() - dot));
    return {stem + QLatin1Char('.') + CsvExtension, true};
}

QString TrendCsvProposal(const QString& projectFileName, const QString& projectName) {
    QString base = projectFileName;
    if (base.isEmpty())
        base = projectName;
    if (base.isEmpty())
        base = QStringLiteral("KX-ZEN60 PROJECT");
    return TrendCsvTarget(base).fileName;
}

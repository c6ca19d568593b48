#pragma once
// The file a CSV export of the sample buffer goes to: the dialog's texts, the
// name it proposes, and the chosen name with the ".CSV" extension (compared
// with case: "data.csv" becomes "data.CSV").

#include <QString>

inline const QString TrendCsvDialogTitle = QStringLiteral("Save CSV ");
inline const QString TrendCsvFilter =
    QStringLiteral("KX-ZEN60 Trend Recorder Files (*.CSV)|*.CSV|");
inline const QString TrendExtensionWarning =
    QStringLiteral("The Extension specified does not match the trend recorder's file extension, "
                   "the program will automatically update the specified extension to the "
                   "correct extension.");

// The project file's name, else the project's name, else "KX-ZEN60
// PROJECT", each with ".CSV" in place of any extension of its own.
QString TrendCsvProposal(const QString& projectFileName, const QString& projectName);

struct TTrendCsvTarget {
    QString fileName;              // empty: nothing chosen, nothing to write
    bool extensionChanged = false; // another extension was replaced (warn)
};
// The chosen name ending in ".CSV": added when it has no extension (no
// warning), put in place of any other one (with the warning).
TTrendCsvTarget TrendCsvTarget(const QString& chosen);

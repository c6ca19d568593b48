#pragma once
// The warranty registration document: the filled-in start-up and
// installation data sheet on the first page, then "Commissioning Settings",
// the device's settings as they were read into the transfer column, one line
// per parameter with a bold underlined line before each group.

#include "ReportContent.h"

#include <QDateTime>
#include <QStringList>

inline const QString WarrantyReportTitle = QStringLiteral("KX-ZEN60 Extended Warranty Program");
inline const QString WarrantySettingsCaption = QStringLiteral("Commissioning Settings");
inline const QString WarrantyValueCaption = QStringLiteral("KX-ZEN60 Setting");
inline const QString WarrantyInfoCaption = QStringLiteral("KX-ZEN60 Setting Information");
// The maker's postal address, printed at the foot of every page beside
// "Page n/N", so that a printed registration can be posted.
inline const QString WarrantyPostalAddress =
    QStringLiteral("VINTARO Motor Protection, Warranty Registration, 1450 Harbor Industrial Way, "
                   "Portland, OR 97217, USA");
// The name of the written document, without its extension.
inline const QString WarrantyFileBaseName = QStringLiteral("KX-ZEN60 Warranty Form");

// The setting list: four lists of equal length, one line per report row.
// Names are rich-text fragments (titles escaped; a group line is its group's
// title in "<b><u>%s</u></b>" with empty info, unit and value); the other
// lists hold plain text.
struct TWarrantySettingList {
    QStringList Info;
    QStringList Names;
    QStringList Units;
    QStringList Values;
    int Count() const { return static_cast<int>(Names.size()); }
};

// The list of the parameter table now: every row that exists and is not a
// continuation row, in table order. Numeric rows: info "-", the unit, the
// transfer column's value; value lists: info the transfer column's number,
// unit "-", value its item text in the current control mode; other rows
// empty texts.
TWarrantySettingList BuildWarrantySettingList();

// What the form gives the document: the fields beside the title (start-up
// date, model and serial number) and the data-sheet sections.
struct TWarrantySheet {
    std::vector<TReportField> identification;
    std::vector<TReportSection> sections;
};

// The whole document, printed at that moment.
TReportContent WarrantyReportContent(const TWarrantySheet& sheet,
                                     const TWarrantySettingList& settings,
                                     const QDateTime& printed);

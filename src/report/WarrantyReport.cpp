/*
 * Turns the parameter table into the warranty form's setting list, and that list into report
 * content. BuildWarrantySettingList walks the table once. It puts a heading line before each run
 * of rows from one group and one line for each listed parameter. WarrantyReportContent then lays
 * the four parallel lists out as a four-column table after the sheet's identification fields and
 * sections, and adds the page-number prefix and the address footer. Names arrive as finished
 * rich-text fragments, so only the other three lists are escaped on the way into the content.
 */
#include "WarrantyReport.h"

#include "CtrlSel.h"
#include "DeviceState.h"
#include "DisplayRows.h"
#include "ReportDocument.h"
#include "RowChecks.h"
#include "ValueRanges.h"
#include "ValueText.h"

namespace {

// The settings table's column widths, relative.
constexpr double NameWidth = 40;
constexpr double ValueWidth = 20;
constexpr double UnitWidth = 12;
constexpr double InfoWidth = 28;

// A row's group is its menu code followed by its sub-menu code, so rows share a heading only when
// both codes match.
QString groupCode(const PRM_REC& rec) {
    return QString(rec.Menu) + QString(rec.Menu_Sub);
}

// Titles end up inside rich-text fragments, so any markup characters in them must be escaped.
QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

TWarrantySettingList BuildWarrantySettingList() {
    TWarrantySettingList list;
    const TRowTable table(ParameterTable);
    QString lastGroup;
    bool anyListed = false;
    const auto add = [&list](const QString& info, const QString& name, const QString& unit,
                             const QString& value) {
        list.Info << info;
        list.Names << name;
        list.Units << unit;
        list.Values << value;
    };
    // Table rows are counted from 1, so the loop runs up to and including Count().
    for (int row = 1; row <= table.Count(); ++row) {
        if (!ValidParameterIndex(table, row))
            continue;
        const PRM_REC& rec = *table.Row(row);
        if (rec.IsContinuation)
            continue;
        const QString group = groupCode(rec);
        // Only a change from the previous listed row starts a heading, so groups A, B, A in table
        // order give three headings, with A appearing twice.
        if (!anyListed || group != lastGroup) {
            add(QString(), QStringLiteral("<b><u>%1</u></b>").arg(esc(GetGroupName(group))),
                QString(), QString());
            lastGroup = group;
            anyListed = true;
        }
        const Fixed4 transfer = rec.Value_Index[TransferColumn];
        if (IsNumericParameter(table, row)) {
            add(QStringLiteral("-"), esc(rec.Title), GetRangeExt(rec.Range_Step),
                ParameterDisplayText(table, row, TransferColumn, false));
        } else if (IsValueListParameter(table, row)) {
            add(ParameterDisplayText(table, row, TransferColumn, false), esc(rec.Title),
                QStringLiteral("-"), ValueListText(table, row, ControlMode, QString(), transfer));
        } else {
            add(QString(), esc(rec.Title), QString(), QString());
        }
    }
    return list;
}

TReportContent WarrantyReportContent(const TWarrantySheet& sheet,
                                     const TWarrantySettingList& settings,
                                     const QDateTime& printed) {
    TReportContent content;
    content.title = WarrantyReportTitle;
    content.information = {QStringLiteral("Start-up and installation data sheet"),
                           QStringLiteral("of the KX-ZEN60 motor-protection relay,"),
                           QStringLiteral("with the settings read from the device.")};
    content.dateTime = ReportDateTimeText(printed);
    content.fields = sheet.identification;
    content.sections = sheet.sections;
    content.tableCaption = WarrantySettingsCaption;
    // The widths add up to 100, so each one works as a share of the table's width.
    content.columnWidths = {NameWidth, ValueWidth, UnitWidth, InfoWidth};
    content.header = {{QStringLiteral("Parameter"), 1},
                      {WarrantyValueCaption, 1},
                      {QStringLiteral("Units"), 1},
                      {WarrantyInfoCaption, 1}};
    content.lines.reserve(static_cast<std::size_t>(settings.Count()));
    for (int i = 0; i < settings.Count(); ++i) {
        const auto at = [i](const QStringList& list) {
            // A list shorter than Names gives an empty cell instead of reading past its end, and
            // the three plain-text lists are escaped here because the content takes rich text.
            return i < list.size() ? esc(list[i]) : QString();
        };
        // Names go in unescaped because they are already fragments, group headings included. The
        // cells follow the header's order: name, value, unit, info.
        content.lines.push_back(
            {{settings.Names[i], at(settings.Values), at(settings.Units), at(settings.Info)}});
    }
    content.pageNumberPrefix = QStringLiteral("Page ");
    content.footer = WarrantyPostalAddress;
    return content;
}

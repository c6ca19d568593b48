/*
 * Builds the parameter report's content from the global parameter table, the project data and the
 * device state. Initialize_Print_Overview walks the table rows and filters them by mode. It turns
 * each kept row into escaped rich-text cells and inserts a heading line whenever the group
 * changes. ParameterReportContent then adds the title band and chooses the columns by mode: search
 * drops the default column, and comparison adds the device column. The header captions, the column
 * widths and each line's cells are pushed in the same conditional order, so all three must change
 * together.
 */
#include "ParameterReport.h"

#include "CtrlSel.h"
#include "DeviceState.h"
#include "DisplayRows.h"
#include "ReportDocument.h"
#include "RowChecks.h"

namespace {

// The overview's column widths, relative.
constexpr double PrmWidth = 3;
// Only the ratios matter, because the document turns each width into a percentage of their sum.
// The search report's four columns, 3+33+15+20=71, give the title column 33/71, about 46%.
constexpr double TitleWidth = 33;
constexpr double ValueWidth = 15;
constexpr double Value2Width = 13;
constexpr double InfoWidth = 20;
constexpr double Info2Width = 20;
// A modified parameter's number and title are cut to this many characters.
constexpr int ModifiedTitleLength = 32;

// Escaping keeps characters such as < and & literal when the cell is later inserted as HTML.
QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

// The group code is Menu followed by Menu_Sub. Only its changes between kept rows matter.
QString groupCode(const PRM_REC& rec) {
    return QString(rec.Menu) + QString(rec.Menu_Sub);
}

// An out-of-range index (including a negative one) or a null entry gives empty text instead of an
// invalid access.
QString firmwareText(int flashIndex) {
    if (flashIndex < 0 || flashIndex >= static_cast<int>(FlashList.size()))
        return {};
    const auto& entry = FlashList[static_cast<std::size_t>(flashIndex)];
    return entry ? entry->FlashVersionDisplay : QString();
}

// Only indices from 1 up are used. Index 0, an out-of-range index or a null entry fall back to the
// fixed series name.
QString selectedModelName() {
    if (SelectedModelIndex >= 1 && SelectedModelIndex < static_cast<int>(ModelList.size()))
        if (const auto& model = ModelList[static_cast<std::size_t>(SelectedModelIndex)])
            return model->InvStr;
    return QStringLiteral("KX-ZEN60");
}

// The model the device reported, by its number.
QString deviceModelName() {
    // The first entry with a matching number and a non-empty name wins. Otherwise ProbedModelName
    // is returned as it stands.
    for (const auto& model : ModelList)
        if (model && model->InvNum.IsSameModel(DeviceModelNumber) && !model->InvStr.isEmpty())
            return model->InvStr;
    return ProbedModelName;
}

// The firmware the device reported: its entry's text, else the number with
// two decimals; empty when no device was identified.
QString deviceFirmwareText() {
    if (DeviceFirmwareNumber < 0)
        return {};
    for (const auto& entry : FlashList)
        if (entry && entry->FlashNum == DeviceFirmwareNumber)
            return entry->FlashVersionDisplay;
    // A number without a matching entry prints as hundredths: 150 gives "1.50".
    return QString::number(DeviceFirmwareNumber / 100.0, 'f', 2);
}

// The device's value, unit and item text of a comparison; on yellow when it
// differs from the program's value.
QString deviceCell(const parameter_info& device, const parameter_info& program) {
    QString text = esc(device.Prm_Value + device.Prm_Unit_wSp);
    // The item text is added only when it says more than the value: value "3" with item "Fast"
    // gives "3 (Fast)".
    if (!device.Prm_Info.isEmpty() && device.Prm_Info != device.Prm_Value)
        text += QStringLiteral(" (") + esc(device.Prm_Info) + QLatin1Char(')');
    // Only the raw values are compared, not units or item texts. The span wraps the already
    // escaped text, so its tags stay live.
    if (device.Prm_Value != program.Prm_Value)
        text = DeviceDifferenceStart + text + DeviceDifferenceEnd;
    return text;
}

} // namespace

// Rows are numbered from 1, so the loop runs up to and including Count().
std::vector<TOverviewLine> Initialize_Print_Overview(int mode, const QString& searchText) {
    std::vector<TOverviewLine> lines;
    const TRowTable table(ParameterTable);
    // The search text is upper-cased once and compared with upper-cased search strings, so case is
    // ignored.
    const QString search = searchText.toUpper();
    QString lastGroup;
    bool anyTaken = false;
    for (int row = 1; row <= table.Count(); ++row) {
        const PRM_REC* rec = table.Row(row);
        if (!rec || !rec->APPLICATION_ID.test(1) || rec->IsContinuation ||
            !IsParameterActive(table, row, ControlMode, 2) || rec->MONITOR_ONLY)
            continue;
        parameter_info program;
        parameter_info defaults;
        FillParameterInfo(*rec, pimProgram, program);
        FillParameterInfo(*rec, pimDefault, defaults);
        // A parameter counts as modified when its program value text differs from its default
        // value text. Units and item texts are ignored.
        const bool modified = defaults.Prm_Value != program.Prm_Value;
        if (mode == prmModified && !modified)
            continue;
        // An empty search keeps every row. Otherwise a match in either the program or the default
        // search string keeps it.
        if (mode == prmSearch && !search.isEmpty() &&
            !program.Prm_Search_Str.toUpper().contains(search) &&
            !defaults.Prm_Search_Str.toUpper().contains(search))
            continue;

        const QString group = groupCode(*rec);
        // anyTaken forces a heading before the first kept row, even when its group equals the
        // empty starting lastGroup. Groups compare case-insensitively. A group that comes back
        // after another one gets a second heading.
        if (!anyTaken || group.compare(lastGroup, Qt::CaseInsensitive) != 0) {
            TOverviewLine heading;
            heading.heading = true;
            // Outside modified mode the heading gets a leading space, matching the " " mark cell
            // of unmodified lines.
            heading.prm = (mode == prmModified ? QString() : QStringLiteral(" ")) +
                          QStringLiteral("<b><u>") + esc(GetGroupName(group)) +
                          QStringLiteral("</u></b>");
            lines.push_back(heading);
            lastGroup = group;
            anyTaken = true;
        }

        TOverviewLine line;
        line.value = esc(program.Prm_Value + program.Prm_Unit_wSp);
        line.value2 = esc(defaults.Prm_Value + defaults.Prm_Unit_wSp);
        line.info = esc(program.Prm_Info);
        const QString numberTitle = program.Prm_Number + QLatin1Char(' ') + program.Prm_Title;
        // In modified mode every line is modified, so no mark is added and the full title is kept.
        if (mode == prmModified) {
            line.title = esc(numberTitle);
        } else if (modified) {
            line.prm = ModifiedMark;
            // The number and title are cut before escaping, so the limit counts data characters,
            // not HTML entities.
            line.title = esc(numberTitle.left(ModifiedTitleLength)) + QStringLiteral("...") +
                         ModifiedTitleMark;
        } else {
            line.prm = QStringLiteral(" ");
            line.title = esc(numberTitle);
        }
        // The device value is read only in comparison mode. info2 stays empty otherwise and has no
        // column.
        if (mode == prmComparison) {
            parameter_info device;
            FillParameterInfo(*rec, pimDevice, device);
            line.info2 = deviceCell(device, program);
        }
        lines.push_back(line);
    }
    return lines;
}

// Any other mode, prmProgram included, gets the program title.
QString ParameterReportTitle(int mode) {
    switch (mode) {
    case prmComparison:
        return QStringLiteral("Parameters Comparison");
    case prmModified:
        return QStringLiteral("Modified Parameters");
    case prmSearch:
        return QStringLiteral("Parameter Settings - Search (Program)");
    default:
        return QStringLiteral("Parameter Settings Report (Program)");
    }
}

// Only trailing lines that are empty or whitespace-only are dropped. Leading and inner blank lines
// stay, and an all-blank list becomes empty.
QStringList ProjectInformationLines() {
    QStringList lines;
    for (const INFO_REC& info : ProjectInfo)
        lines << info.LINE;
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

QString ReportFooterText() {
    return QStringLiteral("KX-ZEN60 Series Zolan for Windows") +
           QStringLiteral("  \u00A9 VINTARO. All rights reserved.");
}

TReportContent ParameterReportContent(int mode, const std::vector<TOverviewLine>& lines,
                                      const QStringList& information, const QDateTime& printed) {
    TReportContent content;
    content.title = ParameterReportTitle(mode);
    content.information = information;
    content.dateTime = ReportDateTimeText(printed);
    content.fieldsCaption = QStringLiteral("Program (KX-ZEN60 Selected / Connected):");
    // Modified and search reports name the selected model. Program and comparison reports print
    // the fixed series name.
    const QString series =
        mode == prmModified || mode == prmSearch ? selectedModelName() : QStringLiteral("KX-ZEN60");
    content.fields = {{QStringLiteral("Series:"), series},
                      {QStringLiteral("Firmware Version:"), firmwareText(SelectedFlashIndex)},
                      {QStringLiteral("Project:"), ProjectName},
                      {QStringLiteral("User:"), UserName}};
    const bool comparison = mode == prmComparison;
    if (comparison) {
        content.compareCaption = QStringLiteral("Compare to:");
        content.compareFields = {{QStringLiteral("Series:"), deviceModelName()},
                                 {QStringLiteral("Firmware Version:"), deviceFirmwareText()}};
    }
    // Every mode except search has the default column.
    const bool withDefault = mode != prmSearch;

    content.columnWidths = {PrmWidth, TitleWidth, ValueWidth};
    // "Parameter" spans the mark and title columns, so the spans add up to the column count.
    // Comparison has six columns and spans 2+1+1+1+1=6.
    content.header = {{QStringLiteral("Parameter"), 2}, {QStringLiteral("Value"), 1}};
    if (withDefault) {
        content.columnWidths.push_back(Value2Width);
        content.header.push_back({QStringLiteral("Default\nSetting"), 1});
    }
    content.columnWidths.push_back(InfoWidth);
    content.header.push_back({QStringLiteral("Information"), 1});
    if (comparison) {
        content.columnWidths.push_back(Info2Width);
        content.header.push_back({QStringLiteral("KX-ZEN60\rSetting Info"), 1});
    }

    content.lines.reserve(lines.size());
    for (const TOverviewLine& line : lines) {
        TReportLine out;
        out.heading = line.heading;
        // A heading line carries only its first cell, and the document merges that row across the
        // table.
        if (line.heading) {
            out.cells = {line.prm};
        } else {
            // Cells follow the order of columnWidths and header above, so the column order in the
            // three places must match.
            out.cells = {line.prm, line.title, line.value};
            if (withDefault)
                out.cells.push_back(line.value2);
            out.cells.push_back(line.info);
            if (comparison)
                out.cells.push_back(line.info2);
        }
        content.lines.push_back(std::move(out));
    }
    content.footer = ReportFooterText();
    return content;
}

TReportContent CurrentParameterReport(int mode, const QString& searchText) {
    // The lines are built first; the timestamp is taken when this is called.
    return ParameterReportContent(mode, Initialize_Print_Overview(mode, searchText),
                                  ProjectInformationLines(), QDateTime::currentDateTime());
}

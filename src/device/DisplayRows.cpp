/*
 * Turns one parameter record into the texts and numbers that a grid, report or search row shows,
 * and supplies text helpers for group titles, parameter addresses and the project file's padded
 * columns. FillParameterInfo picks the shown value by display mode. It then masks the service
 * access row, derives the unit, and looks the value up in the record's value list. The helpers are
 * independent of one another, except that PadRightText and FormatValueColumn both go through
 * PadRight.
 */
#include "DisplayRows.h"

#include "RowChecks.h"
#include "ServiceAccess.h"
#include "ValueAccess.h"
#include "ValueRanges.h"
#include "ValueText.h"

#include <array>

namespace {

// One entry of the group-title lookup; both texts are Latin-1 literals that GetGroupName converts.
struct GroupTitle {
    const char* code;
    const char* title;
};

// Searched front to back by GetGroupName. "n1" maps to an empty title, which differs from the
// "<->" returned for an unknown code.
constexpr std::array<GroupTitle, 14> GroupTitles = {{
    {"a1", "RTD Settings"},
    {"b1", "Digital Inputs"},
    {"c1", "Analog Inputs and Output"},
    {"d1", "Device Setting"},
    {"e1", "Differential CTs"},
    {"f1", "Relay Settings"},
    {"g1", "Communication"},
    {"h1", "Real Time Clock"},
    {"i1", "Display"},
    {"j1", "Relay Configuration"},
    {"k1", "System Settings"},
    {"l1", "Revision"},
    {"m1", "Fault History"},
    {"n1", ""},
}};

// The value a display mode shows, and its text before the disabled and text
// cases.
struct ShownValue {
    Fixed4 value = 0;
    QString text;
};

} // namespace

void FillParameterInfo(const PRM_REC& rec, int mode, parameter_info& info, Fixed4 value) {
    const TRowTable table(ParameterTable);
    const int row = rec.Index;
    const int control = ControlMode;

    info.Prm_Number = rec.PARAMETER_ID;
    info.Prm_Title = rec.Title;
    // The decimal address followed by four upper-case hex digits: an address of 300 gives "300
    // (012Ch)".
    info.Prm_Addr = QString::number(rec.PRMADDR) + QStringLiteral(" (") +
                    QStringLiteral("%1").arg(rec.PRMADDR, 4, 16, QLatin1Char('0')).toUpper() +
                    QStringLiteral("h)");
    info.Prm_Display = rec.MONITOR_ONLY ? 2 : 1;

    const int d = ParameterDecimals(table, row);
    info.Number_of_Digits = d;
    info.Prm_Multiplier = static_cast<double>(Fixed4ToExtended(rec.Range_Step.Divisor));
    info.strMinValue = NumberToText(GetRangeStep(rec.Range_Step, 1), d, false);
    info.strMaxValue = NumberToText(GetRangeStep(rec.Range_Step, 2), d, false);

    const bool hasDisabled = HasDisabledValue(table, row);
    const bool textRow = IsTextParameter(table, row);
    // The column whose disabled state and text a mode shows.
    auto fromColumn = [&](int column, Fixed4 shown, bool disabled) {
        // The disabled case is tested before the text case, so a text row that holds its disabled
        // value shows DisabledText.
        if (disabled)
            return ShownValue{shown, rec.DisabledText};
        if (textRow)
            return ShownValue{shown, ParameterTextValue(table, row, column)};
        return ShownValue{shown, NumberToText(shown, d, false)};
    };
    ShownValue shown;
    switch (mode) {
    case pimProgram:
        shown = fromColumn(control, ParameterValue(table, row, control, false),
                           HoldsDisabledValue(table, row, control));
        break;
    // Keeps the empty ShownValue: a value of 0 and no text.
    case pimEmpty:
        break;
    case pimGiven:
        shown = fromColumn(control, value, HoldsDisabledValue(table, row, control));
        break;
    case pimDevice:
        shown = fromColumn(TransferColumn, ParameterValue(table, row, TransferColumn, false),
                           HoldsDisabledValue(table, row, TransferColumn));
        break;
    // Unlike the other modes, the disabled test here compares the default column's Value_Index
    // with DisabledValue directly, and only when the row has a disabled value at all.
    case pimDefault: {
        const Fixed4 v = ParameterValue(table, row, DefaultColumn, false);
        shown = fromColumn(DefaultColumn, v,
                           hasDisabled && rec.Value_Index[DefaultColumn] == rec.DisabledValue);
        break;
    }
    // Skips both the disabled case and the text case, so even a text row shows its number here.
    case pimWorking: {
        const Fixed4 v = ParameterValue(table, row, WorkingColumn, false);
        shown = ShownValue{v, NumberToText(v, d, false)};
        break;
    }
    default:
        shown = ShownValue{0, QStringLiteral("0")};
        break;
    }

    // The mask replaces both the text and the value, and it also stops the value-list lookup below
    // from filling Prm_Info; in pimEmpty the row keeps its empty text.
    const bool secret = IsServiceAccessRow(row) && mode != pimEmpty;
    if (secret)
        shown = ShownValue{0, MaskedServiceAccessText()};

    info.Prm_Actual_Value = shown.text;
    info.PrmRealActualValue = static_cast<double>(Fixed4ToExtended(shown.value));

    // The unit is dropped when the checked column holds its disabled value. That column is the
    // device column for pimDevice and the control-mode column otherwise; the unit text itself
    // always comes from the control-mode column.
    const int unitColumn = mode == pimDevice ? TransferColumn : control;
    const bool noUnit =
        HoldsDisabledValue(table, row, unitColumn) ||
        (mode == pimDefault && hasDisabled && rec.Value_Index[DefaultColumn] == rec.DisabledValue);
    const QString unit = noUnit ? QString() : ParameterUnitText(table, row, control);
    info.Prm_Unit = unit;
    info.Prm_Unit_wSp = unit.isEmpty() ? QString() : QStringLiteral(" ") + unit;
    info.Prm_Value = shown.text;

    info.Prm_Info.clear();
    info.Prm_Select_Index = -1;
    const Fixed4 minimum = GetRangeStep(rec.Range_Step, 1);
    const Fixed4 maximum = GetRangeStep(rec.Range_Step, 2);
    // Rounded half away from zero, so a shown 2.5 matches an item whose TrValue is 3.
    const qint64 wanted = Fixed4ToIntHalfAway(shown.value);
    int inRange = 0;
    // Only items inside the range count toward Prm_Select_Index. With items 0, 1 and 2 and a range
    // of 1..2, a shown 2 gives index 1. The first match wins; with no match the index stays -1,
    // and with no item in range it becomes 0.
    for (const TDescItem& item : rec.ValueSTR.Items) {
        const Fixed4 itemValue = IntToFixed4(item.TrValue);
        if (itemValue < minimum || itemValue > maximum)
            continue;
        if (info.Prm_Select_Index < 0 && !secret && item.TrValue == wanted) {
            info.Prm_Info = item.Text;
            info.Prm_Select_Index = inRange;
        }
        ++inRange;
    }
    if (inRange == 0)
        info.Prm_Select_Index = 0;

    // ID, title, shown text and unit, each followed by one blank, so an empty unit still leaves
    // its blank.
    info.Prm_Search_Str = rec.PARAMETER_ID + QLatin1Char(' ') + rec.Title + QLatin1Char(' ') +
                          shown.text + QLatin1Char(' ') + unit + QLatin1Char(' ');
}

QString GetGroupName(const QString& code) {
    for (const GroupTitle& group : GroupTitles)
        if (code.compare(QLatin1String(group.code), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(group.title);
    return QStringLiteral("<->");
}

QString ParameterAddressText(const TRowTable& table, int row) {
    // Row gives null for an invalid row, which is shown as "N/A".
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return QStringLiteral("N/A");
    return QString(rec->Menu) + QString(rec->Menu_Sub) + QLatin1Char('-') +
           QStringLiteral("%1").arg(rec->PRMNUM, 3, 10, QLatin1Char('0'));
}

QString PadRight(int width, const QString& text) {
    // leftJustified without truncation never shortens the text, so a text at or over the width
    // comes back unchanged.
    return text.size() >= width ? text : text.leftJustified(width, QLatin1Char(' '));
}

// The same as PadRight, with the arguments in the other order.
QString PadRightText(const QString& text, int width) {
    return PadRight(width, text);
}

QString FormatValueColumn(int decimals, int width, Fixed4 value) {
    // The ";" counts within the width, so the value and its ";" together fill the column.
    return PadRight(width, NumberToText(value, decimals, true) + QLatin1Char(';'));
}

void ResetStringList(std::unique_ptr<QStringList>& list) {
    // An existing list object is kept and only emptied, so the pointer held by the owner stays the
    // same.
    if (!list)
        list = std::make_unique<QStringList>();
    else
        list->clear();
}

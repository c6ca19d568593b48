/*
 * Turns device values into the texts shown in windows and written to files, and reads number texts
 * back. Number texts go through FormatFixed4 and TextToFixed4, with formOf choosing the locale or
 * the invariant form. A parameter's text is chosen in turn from its disabled text, a text row's
 * packed characters, the service-access mask, an hh:mm time of day or a plain number with the
 * row's decimals. ValueListText raises warnings through one static record that drops a repeat of
 * the last text, so a sink set by SetValueWarningSink, or the message box, sees a repeated warning
 * once until ResetValueWarnings or a new sink clears it.
 */
#include "ValueText.h"

#include "Messages.h"
#include "RowChecks.h"
#include "ServiceAccess.h"
#include "ValueAccess.h"
#include "ValueRanges.h"

namespace {

// SanitizeText cuts every device text to this many characters.
constexpr int DeviceTextLength = 15;

quint8 formOf(bool invariant) {
    return invariant ? nfInvariant : nfLocale;
}

// Created on first use by valueWarnings, so a sink can be set before any formatting runs.
struct TValueWarnings {
    TValueWarningSink sink;
    QString last; // the warning passed on last
};

TValueWarnings& valueWarnings() {
    static TValueWarnings warnings;
    return warnings;
}

// Only back-to-back repeats are dropped: the warnings A, A, B, A pass on A, B, A.
void reportValueWarning(const QString& text) {
    TValueWarnings& warnings = valueWarnings();
    if (text == warnings.last)
        return;
    warnings.last = text;
    if (warnings.sink)
        warnings.sink(text);
    else
        ShowMessage(TMsgDlgType::mtWarning, text, mbOK);
}

// Masking applies only to the parameter table; the same row number in a signal table shows its
// value.
bool masked(const TRowTable& table, int row) {
    return table.IsParameterTable() && IsServiceAccessRow(row);
}

} // namespace

QString NumberToText(Fixed4 value, int decimals, bool invariant) {
    return FormatFixed4(0, decimals, formOf(invariant), value);
}

Fixed4 TextToNumber(const QString& text, bool invariant) {
    return TextToFixed4(text, formOf(invariant), 0);
}

Fixed4 TextToNumberDef(const QString& text, bool invariant, Fixed4 defaultValue) {
    return TextToFixed4(text, formOf(invariant), defaultValue);
}

std::optional<Fixed4> ReadNumberText(const QString& text, bool invariant) {
    // Two different defaults: a text that holds a number gives the same value
    // for both, one that holds none gives each default back.
    const Fixed4 first = TextToFixed4(text, formOf(invariant), 0);
    const Fixed4 second = TextToFixed4(text, formOf(invariant), 1);
    // A text such as "abc" gives 0 from one call and 1 from the other, so it reads as no number,
    // while "0" gives 0 from both.
    if (first != second)
        return std::nullopt;
    return first;
}

QString ParameterNumberText(const TRowTable& table, int row, Fixed4 value) {
    if (!table.Row(row))
        return QString();
    // The whole part holds hhmm, and any fraction is dropped: 930 becomes "09:30" and 1745 becomes
    // "17:45".
    if (IsTimeOfDayParameter(table, row)) {
        const qint64 whole = value / Fixed4One;
        return QStringLiteral("%1:%2")
            .arg(whole / 100, 2, 10, QLatin1Char('0'))
            .arg(whole % 100, 2, 10, QLatin1Char('0'));
    }
    // Always the locale form, because this text is for display.
    return NumberToText(value, ParameterDecimals(table, row), false);
}

QString ParameterValueText(const TRowTable& table, int row, int column, bool fromClock) {
    if (!table.Row(row))
        return QString();
    // Checked before ParameterValue is read, so the row's real value never reaches the text.
    if (masked(table, row))
        return MaskedServiceAccessText();
    return ParameterNumberText(table, row, ParameterValue(table, row, column, fromClock));
}

QString ParameterDisabledText(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    return rec ? rec->DisabledText : QString();
}

QString ParameterTextValue(const TRowTable& table, int row, int column) {
    if (!IsTextParameter(table, row) || !IsColumnIndex(column))
        return QString();
    QString text;
    // Each row of the item packs two characters into the whole part of its column value, low byte
    // first. For example, a whole value of 0x4241 gives 0x41 and then 0x42; a zero byte ends the
    // text even in the middle of a row.
    for (int r : ItemRows(table, row)) {
        const qint64 whole =
            table.Row(r)->Value_Index[static_cast<std::size_t>(column)] / Fixed4One;
        for (int shift : {0, 8}) {
            const int byte = static_cast<int>((whole >> shift) & 0xFF);
            if (byte == 0)
                return SanitizeText(text);
            text += QChar(byte);
        }
    }
    return SanitizeText(text);
}

bool IsDeviceTextChar(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'!' || (u >= u'#' && u <= u'&') || (u >= u'(' && u <= u'+') ||
           u == u'-' || u == u'.' || (u >= u'0' && u <= u'9') || (u >= u'@' && u <= u'Z') ||
           u == u'^' || u == u'_';
}

QString SanitizeText(const QString& text) {
    // Character by character, so that a letter whose upper case is longer
    // (the sharp s) stays one character, and a blank.
    QString result = text.left(DeviceTextLength);
    // The text is cut first, so at most 15 characters are converted.
    for (QChar& c : result) {
        c = c.toUpper();
        if (!IsDeviceTextChar(c))
            c = QLatin1Char(' ');
    }
    return result;
}

QString ParameterDisplayText(const TRowTable& table, int row, int column, bool fromClock) {
    if (!table.Row(row))
        return QString();
    // Checked before the text-row test, so a text row holding its disabled value shows
    // DisabledText rather than its characters.
    if (HoldsDisabledValue(table, row, column))
        return table.Row(row)->DisabledText;
    if (IsTextParameter(table, row))
        return ParameterTextValue(table, row, column);
    return ParameterValueText(table, row, column, fromClock);
}

QString ValueListText(const TRowTable& table, int row, int column, const QString& defaultText,
                      Fixed4 value) {
    const int position = ValueListIndexOf(table, row, value);
    // A value that is not in the list falls back quietly; only an item found but disabled in the
    // column's mode raises a warning.
    if (position < 0)
        return defaultText;
    const PRM_REC& rec = *table.Row(row);
    const TDescItem& item = rec.ValueSTR.Items[static_cast<std::size_t>(position)];
    if (ItemEnabledInMode(item, column))
        return item.Text;
    // reportValueWarning drops this if it repeats the last warning, so a polling refresh shows it
    // once.
    reportValueWarning(QStringLiteral("Parameter setting disabled: ") + rec.Title);
    return defaultText;
}

// Clearing last lets the new sink receive even the warning the previous sink saw last.
void SetValueWarningSink(TValueWarningSink sink) {
    valueWarnings().sink = std::move(sink);
    valueWarnings().last.clear();
}

void ResetValueWarnings() {
    valueWarnings().last.clear();
}

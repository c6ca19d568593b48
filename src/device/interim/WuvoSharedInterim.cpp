// Stand-in for the few shared number and text routines the device library
// uses, built only while foundation does not provide them yet.

#include "WuvoShared.h"

#include <QLocale>
#include <QRegularExpression>

// Index 0 holds the decimal separator and index 1 the thousand separator, kept in step with
// ProgramNumberFormat by ApplyLocaleSeparators.
QChar DecimalSeparators[2] = {QChar('.'), QChar(',')};

TNumberFormat& ProgramNumberFormat() {
    static TNumberFormat format;
    return format;
}

// Equal separators, including two null characters when the locale gives neither, fall back to a
// point and a comma.
void ApplyLocaleSeparators(QChar decimalSeparator, QChar thousandSeparator) {
    if (decimalSeparator == thousandSeparator) {
        decimalSeparator = QChar('.');
        thousandSeparator = QChar(',');
    }
    DecimalSeparators[0] = decimalSeparator;
    DecimalSeparators[1] = thousandSeparator;
    ProgramNumberFormat().DecimalSeparator = decimalSeparator;
    ProgramNumberFormat().ThousandSeparator = thousandSeparator;
}

void ReadLocaleSeparators() {
    const QLocale locale = QLocale::system();
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // An empty locale text becomes a null QChar.
    ApplyLocaleSeparators(decimal.isEmpty() ? QChar() : decimal.front(),
                          group.isEmpty() ? QChar() : group.front());
}

// Item i replaces "%p<i+1>%" without regard to case. The closing % keeps "%p1%" from matching
// inside "%p10%".
QString ReplacePlaceholders(const QString& text, const TWuvoStringArray& items) {
    QString result = text;
    for (int i = 0; i < items.size(); ++i)
        result.replace(QStringLiteral("%p%1%").arg(i + 1), items[i], Qt::CaseInsensitive);
    return result;
}

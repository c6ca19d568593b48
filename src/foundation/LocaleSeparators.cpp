#include "WuvoShared.h"

#include <QLocale>

TNumberFormat& ProgramNumberFormat() {
    static TNumberFormat format;
    return format;
}

QChar DecimalSeparators[2] = {QLatin1Char('.'), QLatin1Char(',')};

void ApplyLocaleSeparators(QChar decimalSeparator, QChar thousandSeparator) {
    if (decimalSeparator == thousandSeparator || decimalSeparator.isNull()) {
        // One character for both cannot be read back (nor can a missing
        // decimal separator); fall back to the point and the comma.
        decimalSeparator = QLatin1Char('.');
        thousandSeparator = QLatin1Char(',');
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
    // Separators are single characters here; a locale that offers none (or a
    // longer sequence) contributes its first character or nothing.
    ApplyLocaleSeparators(decimal.isEmpty() ? QChar() : decimal.at(0),
                          group.isEmpty() ? QChar() : group.at(0));
}

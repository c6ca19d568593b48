/*
 * Splits a field tag into its key class and required mark, and decides character by character
 * which input each class admits. The validator and FilterWarrantyText both go through
 * WarrantyKeyAllowed, so typed and pasted text meet the same rule.
 */
#include "WarrantyKeys.h"

int WarrantyKeyClass(int tag) {
    // For example, tag 103 gives class 3 (letters) and marks the field required, while tag 3 gives
    // the same class without the mark.
    return tag >= WarrantyRequiredTag ? tag - WarrantyRequiredTag : tag;
}

bool IsWarrantyRequiredTag(int tag) {
    return tag >= WarrantyRequiredTag;
}

bool WarrantyKeyAllowed(int keyClass, QChar c) {
    // Only ASCII ranges are tested, so every class refuses accented or other non-Latin letters.
    const char16_t u = c.unicode();
    const bool digit = u >= '0' && u <= '9';
    const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    switch (keyClass) {
    case wkcPrintable:
        return u >= ' ' && u <= '~';
    case wkcAlphanumeric:
        return digit || letter;
    case wkcLetters:
        return letter;
    case wkcNumber:
        return digit || u == '.';
    case wkcPhone:
        return digit || u == ' ' || u == '(' || u == ')' || u == '+' || u == '-' || u == 'x';
    default:
        return false;
    }
}

QString FilterWarrantyText(const QString& text, int keyClass) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (WarrantyKeyAllowed(keyClass, c))
            out += c;
    return out;
}

TWarrantyKeyValidator::TWarrantyKeyValidator(int keyClass, QObject* parent)
    : QValidator(parent), m_KeyClass(keyClass) {}

// The cursor position is not used. A single refused character makes the whole input Invalid.
QValidator::State TWarrantyKeyValidator::validate(QString& input, int&) const {
    for (const QChar c : input)
        if (!WarrantyKeyAllowed(m_KeyClass, c))
            return Invalid;
    return Acceptable;
}

void TWarrantyKeyValidator::fixup(QString& input) const {
    input = FilterWarrantyText(input, m_KeyClass);
}

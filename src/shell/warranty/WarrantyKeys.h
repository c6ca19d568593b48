#pragma once
// The key classes of the warranty form's fields: which characters each
// class lets into a field. A field's tag is its class, plus 100 when the
// field must be filled in. The validator applies the class to everything
// that reaches a line edit, typed or pasted.

#include <QString>
#include <QValidator>

// Key classes.
enum : int {
    wkcPrintable = 1,    // " " to "~"
    wkcAlphanumeric = 2, // digits and Latin letters
    wkcLetters = 3,      // Latin letters
    wkcNumber = 4,       // "." and digits
    wkcPhone = 5,        // " ()+-", digits and "x"
};

// A tag of 100 or more marks a required field.
inline constexpr int WarrantyRequiredTag = 100;
// The key class of a tag.
int WarrantyKeyClass(int tag);
bool IsWarrantyRequiredTag(int tag);

// Whether the class lets the character through; any other class lets
// nothing through.
bool WarrantyKeyAllowed(int keyClass, QChar c);
// The text with every character the class refuses removed.
QString FilterWarrantyText(const QString& text, int keyClass);

class TWarrantyKeyValidator : public QValidator {
    Q_OBJECT
public:
    explicit TWarrantyKeyValidator(int keyClass, QObject* parent = nullptr);
    int KeyClass() const { return m_KeyClass; }
    // Acceptable when every character is allowed, else invalid (the edit
    // keeps its text).
    State validate(QString& input, int& pos) const override;
    // Drops the refused characters (what is left of a paste).
    void fixup(QString& input) const override;

private:
    int m_KeyClass;
};

#pragma once
// The warranty form as data: its panels in order, each with its heading,
// its fields (control name, label, kind, length, key-class tag, choices) and
// its texts. The form builds its controls from this table, the required
// check and the document walk the same table.

#include <QString>
#include <QStringList>
#include <vector>

enum class TWarrantyFieldKind { Date, Edit, Memo, Radio, Check };

struct TWarrantyField {
    QString name;  // the control's objectName ("S2F1")
    QString label; // "Company Name:"; a check box's caption; empty for none
    TWarrantyFieldKind kind = TWarrantyFieldKind::Edit;
    int maxLength = 0;   // edits and memos
    int tag = 0;         // key class, plus 100 when required
    QStringList choices; // radio buttons; the first is selected
};

struct TWarrantyText {
    QString name; // the label's objectName
    QString text; // "%trade%" stands for the trade mark sign
};

struct TWarrantyPanel {
    QString name;    // "pnlS2"
    QString heading; // empty: none
    QString subheading;
    std::vector<TWarrantyField> fields;
    std::vector<TWarrantyText> texts; // below the fields
};

// The panels in the order the form shows them (pnlS1 .. pnlS9); the button
// panel pnlS0 is the form's own.
const std::vector<TWarrantyPanel>& WarrantyPanels();
// The field of that name, or nullptr.
const TWarrantyField* FindWarrantyField(const QString& name);

// The text with every "%trade%" (in any case) replaced by the trade mark sign.
QString ReplaceTradeMark(const QString& text);

// The standard warranty note and the request above the buttons.
inline const QString WarrantyNoteText = QStringLiteral(
    "Every KX-ZEN60 carries the maker's standard warranty. Registering the start-up data "
    "sheet below extends it under the terms that follow.");
inline const QString WarrantyReadFirstText =
    QStringLiteral("Please read and fill out the entire warranty before submitting it.");

#pragma once
// Parameter rows shown in ordinary controls: a combo box for a value-list row,
// an edit box for every other row. A bound control carries its parameter row
// in the dynamic property "Tag" (SetControlTag). Mode iemPrmToEdit fills the
// control from a column, iemEditToPrm stores the control's value into it
// (marked as modified); any other mode only sets the enabled state. A control
// whose Tag names no suitable row is a defect of the window: the program ends
// through FatalError.

#include "RowTable.h"

#include <QObject>
#include <functional>

class QComboBox;
class QLineEdit;

inline constexpr const char* ControlTagProperty = "Tag";
void SetControlTag(QObject* control, int row);
// The row in the control's Tag; 0 when it has none.
int ControlTag(const QObject* control);

void BindParameterControl(const TRowTable& table, int column, const TPrmEdit& control, bool hint,
                          int mode);
void BindParameterCombo(const TRowTable& table, int column, QComboBox* box, int mode);
void BindParameterEdit(const TRowTable& table, int column, QLineEdit* edit, bool hint, int mode);

// The combo's choice handler: a combo whose Tag is a value-list row stores
// its choice (BindParameterCombo with mode 1).
void ParameterComboChange(const TRowTable& table, int column, QObject* sender);

// Called with the edit when the user presses Enter in it.
using TAcceptHandler = std::function<void(QObject* sender)>;
// The key filter of an edit whose Tag is an edit-box row; key becomes the null
// character when it is swallowed.
void ParameterEditKeyPress(const TRowTable& table, QObject* sender, QChar& key,
                           const TAcceptHandler& accept);
// Leaving the edit: normalises its text, then stores it (mode 1).
void ParameterEditExit(const TRowTable& table, int column, QObject* sender, bool hint);

// Text rows: lower case becomes upper case; keys outside the device's
// character set (and backspace and Enter) are swallowed.
void TextKeyFilter(QChar& key);
// Other rows: backspace, "-", digits and the decimal separator pass (clearing
// a shown DisabledText first); "F", "I" or "O" on a row with a disabled value
// shows DisabledText; every other key but Enter is swallowed.
void NumericKeyFilter(const TRowTable& table, int row, QLineEdit* edit, QChar& key);

void NormalizeTextEdit(QLineEdit* edit);
// Reads the number (0 when none), rounds it to the step (with its warning),
// clamps it into the range and shows it; DisabledText stays.
void NormalizeNumberEdit(const TRowTable& table, int row, int column, QLineEdit* edit);

void StoreNumericText(const TRowTable& table, int row, int column, QLineEdit* edit);
void StoreDisabledValue(const TRowTable& table, int row, int column);
// Two characters a register, the first in the low byte, over the item's rows.
void StoreTextParameter(const TRowTable& table, int row, int column, const QString& text);
void StoreMultiRegisterValue(const TRowTable& table, int row, int column, qint64 value);
void ShowParameterValue(const TRowTable& table, int row, int column, QLineEdit* edit);
// "min to max[ unit][ or Off]" as the edit's tooltip (not for text rows).
void SetParameterHint(const TRowTable& table, int row, int column, QLineEdit* edit);
QString ParameterHintText(const TRowTable& table, int row, int column);

// Ties an edit's key presses and its focus loss to ParameterEditKeyPress and
// ParameterEditExit for one column; owned by the edit.
class TParameterEditHandler : public QObject {
    Q_OBJECT
public:
    TParameterEditHandler(const TRowTable& table, int column, bool hint, TAcceptHandler accept,
                          QObject* parent);
    static TParameterEditHandler* Install(QLineEdit* edit, const TRowTable& table, int column,
                                          bool hint, TAcceptHandler accept = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TRowTable m_table;
    int m_column;
    bool m_hint;
    TAcceptHandler m_accept;
};

// Ties a combo's user choice (activated) to ParameterComboChange for one column.
void ConnectParameterCombo(QComboBox* box, const TRowTable& table, int column);

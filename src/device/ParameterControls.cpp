/*
 * Binds parameter rows to Qt combo boxes and line edits, moving values between one column of the
 * row table and the controls in either direction. Each control finds its row through its Tag
 * property. BindParameterCombo and BindParameterEdit first set the enabled state and show "-" for
 * an inactive row, then store or fill according to the mode. Typed keys pass through
 * TParameterEditHandler's event filter to ParameterEditKeyPress, which swallows or rewrites each
 * character and calls the accept handler on Enter. Losing focus runs ParameterEditExit, which
 * normalises the text before storing it, so the column gets the value the edit then shows.
 */
#include "ParameterControls.h"

#include "Messages.h"
#include "RowChecks.h"
#include "ValueAccess.h"
#include "ValueRanges.h"
#include "ValueText.h"
#include "WuvoUiHelper.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVariant>
#include <algorithm>

namespace {

// The check level given to IsParameterActive and IsParameterTransmittable for every bound control.
constexpr int ActiveCheck = 2;
// A drop-down shows at most this many items at once and scrolls beyond that.
constexpr int MaxDropDownCount = 8;
// The characters QKeyEvent::text() carries for backspace and for Enter (carriage return).
constexpr char16_t KeyBackspace = 8;
constexpr char16_t KeyEnter = 13;

// A row the table does not have counts as writable here.
bool isReadOnly(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    return rec && rec->MONITOR_ONLY;
}

// The edit that sent an event, when its Tag is an edit-box row.
QLineEdit* boundEdit(const TRowTable& table, QObject* sender, int& row) {
    // row is set as soon as the sender is a line edit, even when the Tag then turns out not to be
    // an edit-box row and nullptr is returned.
    auto* edit = qobject_cast<QLineEdit*>(sender);
    if (!edit)
        return nullptr;
    row = ControlTag(edit);
    return IsEditBoxParameter(table, row) ? edit : nullptr;
}

void setDropDownCount(QComboBox* box) {
    // An empty box still gets one visible line. For example, 3 items show 3 lines and 20 items
    // show 8.
    box->setMaxVisibleItems(std::clamp(box->count(), 1, MaxDropDownCount));
}

// ParameterEditToValue: the edit's text into the column, marked as modified.
void storeEditText(const TRowTable& table, int row, int column, QLineEdit* edit) {
    // DisabledText is tested first, so a shown "Off" stores the row's disabled value instead of
    // being parsed as a number or as text.
    if (IsDisabledText(table, row, edit->text()))
        StoreDisabledValue(table, row, column);
    else if (IsTextParameter(table, row))
        StoreTextParameter(table, row, column, edit->text());
    else
        StoreNumericText(table, row, column, edit);
}

} // namespace

void SetControlTag(QObject* control, int row) {
    if (control)
        control->setProperty(ControlTagProperty, row);
}

// A control without the property gives an invalid QVariant, whose toInt() is 0.
int ControlTag(const QObject* control) {
    return control ? control->property(ControlTagProperty).toInt() : 0;
}

// ---------------------------------------------------------------- binding

void BindParameterControl(const TRowTable& table, int column, const TPrmEdit& control, bool hint,
                          int mode) {
    // A combo box takes precedence when the control has both.
    if (control.ComboBox)
        BindParameterCombo(table, column, control.ComboBox, mode);
    else if (control.EditBox)
        BindParameterEdit(table, column, control.EditBox, hint, mode);
}

void BindParameterCombo(const TRowTable& table, int column, QComboBox* box, int mode) {
    if (!box)
        return;
    const int row = ControlTag(box);
    if (!IsValueListParameter(table, row))
        FatalError(QStringLiteral("Combo tag number is invalid."));
    const PRM_REC& rec = *table.Row(row);
    // The enabled state is set before the inactive check, so an inactive box still shows whether
    // it could be sent.
    box->setEnabled(IsParameterTransmittable(table, row, column, ActiveCheck));

    // Filling the box must not look like a choice of the user.
    const QSignalBlocker blocker(box);
    // An inactive row shows a single "-" item whose data is NoTag; a later store skips that item.
    if (!IsParameterActive(table, row, column, ActiveCheck)) {
        box->clear();
        box->addItem(QStringLiteral("-"), NoTag);
        box->setCurrentIndex(0);
        setDropDownCount(box);
        return;
    }
    // The box's current choice goes into the column marked as modified. The NoTag placeholder, or
    // a box with no current item, stores nothing.
    if (mode == iemEditToPrm && !rec.MONITOR_ONLY) {
        const QVariant data = box->currentData();
        if (data.isValid() && data.toInt() != NoTag)
            StoreParameterValue(table, row, column, true, IntToFixed4(data.toInt()));
    }
    if (mode == iemPrmToEdit) {
        box->clear();
        const Fixed4 value = ParameterValue(table, row, column, false);
        int selected = -1;
        // Items not enabled in the column's mode are left out, so the box indexes count only the
        // added items. selected keeps the first item whose TrValue equals the column's value.
        for (const TDescItem& item : rec.ValueSTR.Items) {
            if (!ItemEnabledInMode(item, column))
                continue;
            if (selected < 0 && IntToFixed4(item.TrValue) == value)
                selected = box->count();
            box->addItem(item.Text, static_cast<int>(item.TrValue));
        }
        if (box->count() == 0)
            FatalError(QStringLiteral("No enabled items in list."));
        // When no shown item matches the value, the user is warned with the row's title and the
        // first item is shown. The column itself is not changed here.
        if (selected < 0) {
            ShowMessage(TMsgDlgType::mtWarning,
                        QStringLiteral("Parameter setting disabled: ") + rec.Title, mbOK);
            selected = 0;
        }
        box->setCurrentIndex(selected);
        box->setToolTip(box->currentText());
    }
    // Runs for both modes, so a refill with a different item count also resizes the drop-down.
    setDropDownCount(box);
}

void BindParameterEdit(const TRowTable& table, int column, QLineEdit* edit, bool hint, int mode) {
    if (!edit)
        return;
    const int row = ControlTag(edit);
    if (!IsEditBoxParameter(table, row))
        FatalError(QStringLiteral("Edit tag number is invalid."));
    // As with the combo box, the enabled state comes before the inactive "-" text.
    edit->setEnabled(IsParameterTransmittable(table, row, column, ActiveCheck));
    if (!IsParameterActive(table, row, column, ActiveCheck)) {
        edit->setText(QStringLiteral("-"));
        return;
    }
    // Monitor-only rows never write back from the edit.
    if (mode == iemEditToPrm && !isReadOnly(table, row))
        storeEditText(table, row, column, edit);
    if (mode == iemPrmToEdit) {
        ShowParameterValue(table, row, column, edit);
        if (hint)
            SetParameterHint(table, row, column, edit);
    }
}

void ParameterComboChange(const TRowTable& table, int column, QObject* sender) {
    auto* box = qobject_cast<QComboBox*>(sender);
    // A combo box tagged with any other row is ignored here instead of reaching the FatalError in
    // BindParameterCombo.
    if (box && IsValueListParameter(table, ControlTag(box)))
        BindParameterCombo(table, column, box, iemEditToPrm);
}

// ---------------------------------------------------------------- keys

void TextKeyFilter(QChar& key) {
    // Upper-casing comes first, so a lower-case letter passes when its capital is a device
    // character.
    if (key >= QLatin1Char('a') && key <= QLatin1Char('z'))
        key = key.toUpper();
    if (key == QChar(KeyBackspace) || key == QChar(KeyEnter) || IsDeviceTextChar(key))
        return;
    key = QChar();
}

void NumericKeyFilter(const TRowTable& table, int row, QLineEdit* edit, QChar& key) {
    // The decimal separator comes from ProgramNumberFormat, so it follows that format and not the
    // system locale.
    const bool allowed = key == QChar(KeyBackspace) || key == QLatin1Char('-') ||
                         (key >= QLatin1Char('0') && key <= QLatin1Char('9')) ||
                         key == ProgramNumberFormat().DecimalSeparator;
    if (allowed) {
        // A digit typed into an edit that shows DisabledText clears it first, so the key starts a
        // new number instead of being appended to "Off".
        if (edit && IsDisabledText(table, row, edit->text()))
            edit->clear();
        return;
    }
    key = key.toUpper();
    if (HasDisabledValue(table, row) &&
        (key == QLatin1Char('F') || key == QLatin1Char('I') || key == QLatin1Char('O')) && edit)
        edit->setText(table.Row(row)->DisabledText);
    if (key != QChar(KeyEnter))
        key = QChar();
}

void ParameterEditKeyPress(const TRowTable& table, QObject* sender, QChar& key,
                           const TAcceptHandler& accept) {
    int row = 0;
    QLineEdit* edit = boundEdit(table, sender, row);
    if (!edit)
        return;
    if (IsTextParameter(table, row))
        TextKeyFilter(key);
    else
        NumericKeyFilter(table, row, edit, key);
    // Enter reaches this point only when the filters let it pass, and it is always swallowed
    // before accept is called.
    if (key == QChar(KeyEnter)) {
        key = QChar();
        if (accept)
            accept(sender);
    }
}

void ParameterEditExit(const TRowTable& table, int column, QObject* sender, bool hint) {
    int row = 0;
    QLineEdit* edit = boundEdit(table, sender, row);
    if (!edit)
        return;
    if (IsTextParameter(table, row))
        NormalizeTextEdit(edit);
    else
        NormalizeNumberEdit(table, row, column, edit);
    // Storing after normalising means the column receives the rounded and clamped value, not what
    // was typed.
    BindParameterEdit(table, column, edit, hint, iemEditToPrm);
}

// ---------------------------------------------------------------- normalising and storing

void NormalizeTextEdit(QLineEdit* edit) {
    if (edit)
        edit->setText(SanitizeText(edit->text()));
}

void NormalizeNumberEdit(const TRowTable& table, int row, int column, QLineEdit* edit) {
    // A shown DisabledText is left as it is; StoreDisabledValue handles it on the store.
    if (!edit || !table.Row(row) || IsDisabledText(table, row, edit->text()))
        return;
    QString text = edit->text();
    // A time of day is shown as "09:30": reading it back must give 930, not
    // fall back to 0.
    if (IsTimeOfDayParameter(table, row))
        text.remove(QLatin1Char(':'));
    // Unreadable text becomes 0 and is then clamped. For example, "abc" in a row with range 1 to
    // 60 ends as 1.
    Fixed4 v = TextToNumberDef(text, false, 0);
    // Rounding comes before clamping, so a value rounded past the maximum is pulled back into the
    // range.
    if (HasStepSize(table, row))
        v = RoundToStepSize(table, row, v);
    v = ClampToParameterRange(table, row, column, v);
    edit->setText(ParameterNumberText(table, row, v));
}

void StoreNumericText(const TRowTable& table, int row, int column, QLineEdit* edit) {
    if (!edit || !table.Row(row))
        return;
    QString text = edit->text();
    // Same colon removal as NormalizeNumberEdit, so "09:30" stores 930.
    if (IsTimeOfDayParameter(table, row))
        text.remove(QLatin1Char(':'));
    if (IsMultiRegisterParameter(table, row)) {
        const std::optional<Fixed4> value = ReadNumberText(text, true);
        // Dividing by Fixed4One passes the whole number that multi-register rows take instead of a
        // Fixed4.
        if (value)
            StoreMultiRegisterValue(table, row, column, *value / Fixed4One);
        return;
    }
    const std::optional<Fixed4> value = ReadNumberText(text, false);
    // Text that is not a number stores nothing, and the column keeps its previous value.
    if (value)
        StoreParameterValue(table, row, column, true, *value);
}

void StoreDisabledValue(const TRowTable& table, int row, int column) {
    // Each row of the item gets its own DisabledValue.
    for (int r : ItemRows(table, row))
        StoreParameterValue(table, r, column, true, table.Row(r)->DisabledValue);
}

void StoreTextParameter(const TRowTable& table, int row, int column, const QString& text) {
    // Past the end of the text the code is 0, so registers beyond it are padded with zeros. Only
    // the low byte of each character is kept.
    const auto code = [&text](qsizetype i) -> qint64 {
        return i < text.size() ? (text.at(i).unicode() & 0xFF) : 0;
    };
    qsizetype position = 0;
    for (int r : ItemRows(table, row)) {
        // For example, "AB" gives 0x41 | 0x42 << 8 = 0x4241. An odd-length text such as "ABC"
        // gives 0x0043 for the second register. Text longer than two characters per row is cut
        // off.
        const qint64 word = code(position) | (code(position + 1) << 8);
        StoreParameterValue(table, r, column, true, IntToFixed4(word));
        position += 2;
    }
}

void StoreMultiRegisterValue(const TRowTable& table, int row, int column, qint64 value) {
    SetParameterValue(table, row, column, true, IntToFixed4(value));
}

void ShowParameterValue(const TRowTable& table, int row, int column, QLineEdit* edit) {
    if (!edit)
        return;
    // The column's disabled value is shown as DisabledText in preference to any number or text.
    if (HoldsDisabledValue(table, row, column))
        edit->setText(table.Row(row)->DisabledText);
    else if (IsTextParameter(table, row))
        edit->setText(ParameterTextValue(table, row, column));
    else
        edit->setText(ParameterValueText(table, row, column, false));
    edit->update();
}

QString ParameterHintText(const TRowTable& table, int row, int column) {
    if (!table.Row(row) || IsTextParameter(table, row))
        return QString();
    // For example, "1 to 60 sec", or "1 to 9999 or Off" for a row with a disabled value.
    QString hint = ParameterNumberText(table, row, ParameterMinimum(table, row, column)) +
                   QStringLiteral(" to ") +
                   ParameterNumberText(table, row, ParameterMaximum(table, row, column));
    const QString unit = ParameterUnitText(table, row, column);
    if (!unit.isEmpty())
        hint += QLatin1Char(' ') + unit;
    if (HasDisabledValue(table, row))
        hint += QStringLiteral(" or ") + table.Row(row)->DisabledText;
    return hint;
}

void SetParameterHint(const TRowTable& table, int row, int column, QLineEdit* edit) {
    if (edit && table.Row(row) && !IsTextParameter(table, row))
        edit->setToolTip(ParameterHintText(table, row, column));
}

// ---------------------------------------------------------------- Qt wiring

TParameterEditHandler::TParameterEditHandler(const TRowTable& table, int column, bool hint,
                                             TAcceptHandler accept, QObject* parent)
    : QObject(parent), m_table(table), m_column(column), m_hint(hint), m_accept(std::move(accept)) {
}

TParameterEditHandler* TParameterEditHandler::Install(QLineEdit* edit, const TRowTable& table,
                                                      int column, bool hint,
                                                      TAcceptHandler accept) {
    if (!edit)
        return nullptr;
    // The edit is the handler's parent, so Qt deletes the handler together with the edit.
    auto* handler = new TParameterEditHandler(table, column, hint, std::move(accept), edit);
    edit->installEventFilter(handler);
    return handler;
}

bool TParameterEditHandler::eventFilter(QObject* watched, QEvent* event) {
    // Focus loss normalises and stores the text but returns false, so the edit still handles the
    // event itself.
    if (event->type() == QEvent::FocusOut) {
        ParameterEditExit(m_table, m_column, watched, m_hint);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const QString text = keyEvent->text();
    // Shortcuts, navigation and editing keys other than backspace and Enter
    // are no typed characters: they pass untouched.
    if (text.size() != 1 ||
        (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QChar typed = text.at(0);
    // Control characters other than backspace and Enter (Tab, for example) and DEL bypass the
    // filters.
    if ((typed.unicode() < 32 && typed != QChar(KeyBackspace) && typed != QChar(KeyEnter)) ||
        typed.unicode() == 127)
        return false;
    QChar key = typed;
    ParameterEditKeyPress(m_table, watched, key, m_accept);
    // The filter swallowed the key, so the edit never sees it.
    if (key.isNull())
        return true;
    // A rewritten key (for example "a" turned into "A") is inserted by hand and the original event
    // is consumed.
    if (key != typed) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            edit->insert(QString(key));
        return true;
    }
    return false;
}

void ConnectParameterCombo(QComboBox* box, const TRowTable& table, int column) {
    if (!box)
        return;
    // activated fires only on a user's choice, so BindParameterCombo's own setCurrentIndex does
    // not trigger a store. The table is captured by value in the lambda.
    QObject::connect(box, &QComboBox::activated, box,
                     [box, table, column](int) { ParameterComboChange(table, column, box); });
}

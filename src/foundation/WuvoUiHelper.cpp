/*
 * Helpers for Qt widgets. Integer tags are stored as Qt::UserRole data on combo-box and list
 * items, and items can be read, found and selected by tag. The text and visibility setters write
 * to a control only when the value differs. Controls are disabled together with their child
 * controls, and line edits are greyed through their palette. TKeyFilter swallows typed characters
 * outside a character set, and two normalisers rewrite a line edit's text into an integer or a
 * four-part dotted address.
 */
#include "WuvoUiHelper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

// ---------------------------------------------------------------- tagged items

void AddComboItem(QComboBox* box, const QString& text, int tag) {
    // Items are never stored with NoTag, so FindCxComboTag cannot search for it and GetComboTag
    // maps it to the default.
    if (!box || tag == NoTag)
        return;
    box->addItem(text, tag);
}

void AddCxComboItem(QComboBox* box, const QString& text, int tag) {
    AddComboItem(box, text, tag);
}

void AddListBoxItem(QListWidget* box, const QString& text, int tag, bool scroll) {
    if (!box || tag == NoTag)
        return;
    // Constructing the item with the list as parent appends it to the end, and the list owns it.
    auto* item = new QListWidgetItem(text, box);
    item->setData(Qt::UserRole, tag);
    if (scroll)
        box->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

int GetComboTag(const QComboBox* box, int index, int defaultValue) {
    // A null box or an index outside 0..count-1 yields defaultValue instead of touching the model.
    if (!box || index < 0 || index >= box->count())
        return defaultValue;
    // An item added without a tag carries none: it counts as 0.
    const int tag = box->itemData(index, Qt::UserRole).toInt();
    return tag == NoTag ? defaultValue : tag;
}

int GetCxComboTag(const QComboBox* box, int index, int defaultValue) {
    return GetComboTag(box, index, defaultValue);
}

int GetComboSelectedTag(const QComboBox* box, int defaultValue) {
    if (!box || box->currentIndex() < 0)
        return defaultValue;
    return GetComboTag(box, box->currentIndex(), defaultValue);
}

int GetCxComboSelectedTag(const QComboBox* box, int defaultValue) {
    return GetComboSelectedTag(box, defaultValue);
}

int FindCxComboTag(const QComboBox* box, int tag) {
    if (!box || tag == NoTag)
        return -1;
    // Linear search in which the first match wins when tags repeat; item data that is not a number
    // reads as 0 through toInt.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i, Qt::UserRole).toInt() == tag)
            return i;
    return -1;
}

bool SelectCxComboTag(QComboBox* box, int tag) {
    const int index = FindCxComboTag(box, tag);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    // The index is read back, so the result reports whether the selection actually changed to it.
    return box->currentIndex() == index;
}

bool SetComboIndex(QComboBox* box, int index) {
    if (!box || index < 0 || index >= box->count())
        return false;
    box->setCurrentIndex(index);
    return box->currentIndex() == index;
}

bool SetCxComboIndex(QComboBox* box, int index) {
    return SetComboIndex(box, index);
}

// ---------------------------------------------------------------- type tests

QComboBox* AsComboBox(QObject* object) {
    return qobject_cast<QComboBox*>(object);
}

QLineEdit* AsEdit(QObject* object) {
    return qobject_cast<QLineEdit*>(object);
}

// ---------------------------------------------------------------- enabling groups

namespace {

// The control's own Enabled state, apart from its parents'.
bool ownEnabled(const QWidget* widget) {
    // WA_ForceDisabled is set only by setEnabled(false) on this widget itself, whereas isEnabled
    // is also false under a disabled parent.
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

void setOwnEnabled(QWidget* widget, bool enabled) {
    // setEnabled is called only on a change, so repeated calls send no redundant change events.
    if (ownEnabled(widget) != enabled)
        widget->setEnabled(enabled);
}

// Grey text while disabled, the palette's own text colours while enabled, so
// that dark and light desktops both read well.
void setEditTextGrey(QLineEdit* edit, bool grey) {
    // QApplication::palette(edit) is the standard palette for the edit's class, not its current
    // one, so restoring colours undoes any greying. Gray is the fallback when the style draws
    // disabled text in the active colour.
    const QPalette standard = QApplication::palette(edit);
    QColor greyText = standard.color(QPalette::Disabled, QPalette::Text);
    if (greyText == standard.color(QPalette::Active, QPalette::Text))
        greyText = QColor(Qt::gray);
    const QColor wanted = grey ? greyText : standard.color(QPalette::Active, QPalette::Text);
    QPalette palette = edit->palette();
    if (palette.color(QPalette::Active, QPalette::Text) == wanted)
        return;
    if (grey) {
        // setColor without a group sets all groups, so the edit stays grey whether or not it has
        // focus.
        palette.setColor(QPalette::Text, greyText);
    } else {
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Text, standard.color(group, QPalette::Text));
    }
    edit->setPalette(palette);
}

// The controls placed directly on the widget; pop-ups and dialogs it owns are
// windows of their own, not its controls.
QList<QWidget*> childControls(const QWidget* widget) {
    QList<QWidget*> controls;
    // Only direct children are listed; SetControlsDisabled recurses for deeper levels.
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            controls.append(child);
    return controls;
}

} // namespace

void SetControlsDisabled(QWidget* control, bool disabled, bool recursive) {
    if (!control)
        return;
    // Without recursive, only the control and its direct children get their own flag. Deeper
    // widgets follow through Qt's parent-to-child propagation and are re-enabled with their
    // parent.
    setOwnEnabled(control, !disabled);
    for (QWidget* child : childControls(control)) {
        setOwnEnabled(child, !disabled);
        if (QLineEdit* edit = AsEdit(child))
            setEditTextGrey(edit, disabled);
        else if (recursive && !childControls(child).isEmpty())
            SetControlsDisabled(child, disabled, recursive);
    }
}

void DisablePanel(QWidget* panel, bool disabled, bool recursive) {
    SetControlsDisabled(panel, disabled, recursive);
}

void DisablePageControl(QTabWidget* pageControl, bool disabled, bool recursive) {
    // Only the current page's controls are changed, and the other pages keep their own flags.
    // Disabling the tab widget itself still disables every page through propagation.
    if (!pageControl || !pageControl->currentWidget())
        return;
    SetControlsDisabled(pageControl->currentWidget(), disabled, recursive);
    setOwnEnabled(pageControl, !disabled);
}

// ---------------------------------------------------------------- text, visibility, keys

void SetControlText(QWidget* control, const QString& text) {
    if (!control)
        return;
    // The kinds are tested in this order and the first match wins. Each branch compares before
    // writing, so an unchanged text emits no change signals and leaves cursor and undo state
    // alone.
    if (QLineEdit* edit = AsEdit(control)) {
        SetEditText(edit, text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text() != text)
            label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (button->text() != text)
            button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        if (group->title() != text)
            group->setTitle(text);
    } else if (QComboBox* combo = AsComboBox(control)) {
        // On a non-editable combo, setCurrentText only selects an item with that text and leaves
        // the box unchanged otherwise.
        if (combo->currentText() != text)
            combo->setCurrentText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        if (plain->toPlainText() != text)
            plain->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        if (rich->toPlainText() != text)
            rich->setPlainText(text);
    } else {
        // Any other control with a writable text property; a window its title.
        const QMetaObject* meta = control->metaObject();
        const int index = meta->indexOfProperty("text");
        if (index >= 0 && meta->property(index).isWritable()) {
            if (control->property("text").toString() != text)
                control->setProperty("text", text);
        } else if (control->windowTitle() != text) {
            control->setWindowTitle(text);
        }
    }
}

void SetEditText(QLineEdit* edit, const QString& text) {
    if (edit && edit->text() != text)
        edit->setText(text);
}

void SetControlVisible(QWidget* control, bool visible) {
    // isHidden reflects only an explicit hide, so a widget under a hidden parent is not touched
    // when it is asked to be visible.
    if (control && control->isHidden() == visible)
        control->setVisible(visible);
}

bool FilterKey(QChar& key, const TCharSet& set) {
    if (IsCharInSet(key, set))
        return true;
    // On rejection the key becomes NUL, so a caller that passes it on inserts nothing.
    key = QChar(0);
    return false;
}

TKeyFilter::TKeyFilter(const TCharSet& set, QObject* parent) : QObject(parent), m_Set(set) {}

TKeyFilter* TKeyFilter::Install(QLineEdit* edit, const TCharSet& set) {
    if (!edit)
        return nullptr;
    // Parented to the edit, the filter is deleted with it. Each call adds another filter, and the
    // returned pointer is what removeEventFilter needs.
    auto* filter = new TKeyFilter(set, edit);
    edit->installEventFilter(filter);
    return filter;
}

bool TKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts (copy, paste, undo, ...) are no typed characters.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    // With HexDigitSet, "g" swallows the press while "A" and Backspace (text "\b") pass. Keys with
    // empty text, such as arrows, always pass.
    for (QChar c : key->text()) {
        if (c.category() == QChar::Other_Control)
            continue; // backspace, delete, tab, return: editing, not typing
        if (!FilterKey(c, m_Set))
            return true; // swallowed
    }
    return false;
}

// ---------------------------------------------------------------- edits left by the user

void NormalizeIntEdit(QLineEdit* edit, int defaultValue, int minValue, int maxValue,
                      quint8 options) {
    if (!edit)
        return;
    SetEditText(edit,
                NormalizeIntegerText(edit->text(), minValue, maxValue, options, defaultValue));
}

void NormalizeIpAddressEdit(QLineEdit* edit, const QString& defaultText) {
    if (!edit)
        return;
    QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        SetEditText(edit, defaultText);
        return;
    }
    constexpr quint8 keepRemainder = 0x01;
    constexpr quint8 trimParts = 0x04;
    TWuvoStringArray parts;
    SplitText(QStringLiteral("."), text, parts, keepRemainder | trimParts);
    QStringList numbers;
    for (int i = 0; i < 4; ++i) {
        const int value =
            i < parts.size() ? TextToIntClamped(parts.at(i), 0, 0, nfInvariant, 255) : 0;
        numbers << QString::number(value);
    }
    SetEditText(edit, numbers.join(QChar('.')));
}

QLabel* NewValueLabel(QWidget* parent, const QString& objectName, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // The bold font starts from the label's own font, so the family and size it inherits are kept.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

#pragma once
// Small routines the windows use on their controls: combo and list boxes
// whose items carry an integer tag (in Qt::UserRole), enabling and disabling
// groups of controls with grey edit text, setting a text or visibility only
// when it changes (no needless change signals, no flicker), a key filter by
// character set, and normalising integer and IPv4-address edits when the user
// leaves them. Every routine accepts a null control and then does nothing or
// gives its default.
//
// The tag -1 stands for "no item": it is never added, and it is what the
// searches give when nothing matches. An item added without a tag counts as
// tag 0.

#include "Messages.h"
#include "WuvoShared.h"

#include <QObject>
#include <QString>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QWidget;

inline constexpr int NoTag = -1;

// ---------------------------------------------------------------- tagged items

void AddComboItem(QComboBox* box, const QString& text, int tag);
void AddCxComboItem(QComboBox* box, const QString& text, int tag);
// With scroll, the new item becomes the top item of the list.
void AddListBoxItem(QListWidget* box, const QString& text, int tag, bool scroll);

// The tag of the item at index; defaultValue when there is no such item or
// its tag is -1.
int GetComboTag(const QComboBox* box, int index, int defaultValue);
int GetCxComboTag(const QComboBox* box, int index, int defaultValue);
// The tag of the selected item; defaultValue when nothing is selected.
int GetComboSelectedTag(const QComboBox* box, int defaultValue);
int GetCxComboSelectedTag(const QComboBox* box, int defaultValue);
// The first position whose item carries tag; -1 when none does or tag is -1.
int FindCxComboTag(const QComboBox* box, int tag);
// Selects the first item carrying tag; true when the box then shows it selected.
bool SelectCxComboTag(QComboBox* box, int tag);
// Selects a valid position; false (selection unchanged) for any other index.
bool SetComboIndex(QComboBox* box, int index);
bool SetCxComboIndex(QComboBox* box, int index);

// ---------------------------------------------------------------- type tests

QComboBox* AsComboBox(QObject* object);
QLineEdit* AsEdit(QObject* object);

// ---------------------------------------------------------------- enabling groups

// Enables or disables the control and each of its direct child controls (each
// only when its own state differs). An edit child shows grey text while
// disabled and the palette's normal text when enabled; any other child with
// children of its own is treated the same way when recursive is set.
void SetControlsDisabled(QWidget* control, bool disabled, bool recursive);
void DisablePanel(QWidget* panel, bool disabled, bool recursive);
// Applies SetControlsDisabled to the current page, then enables or disables the
// page control itself; nothing when there is no current page.
void DisablePageControl(QTabWidget* pageControl, bool disabled, bool recursive);

// ---------------------------------------------------------------- text, visibility, keys

// Sets the control's text (a label's or button's text, a group box's title,
// an edit's text, ...) only when it differs, comparing case-sensitively.
void SetControlText(QWidget* control, const QString& text);
void SetEditText(QLineEdit* edit, const QString& text);
// Shows or hides the control only when its own visibility differs.
void SetControlVisible(QWidget* control, bool visible);

// True when key is in the set; otherwise key becomes the null character and
// the result is false. Characters above 255 are never in a set.
bool FilterKey(QChar& key, const TCharSet& set);

// Applies FilterKey to the typed characters of a line edit: a key press whose
// text holds a character outside the set is swallowed. Editing and navigation
// keys (no text, or control characters) and shortcuts pass untouched.
class TKeyFilter : public QObject {
    Q_OBJECT
public:
    TKeyFilter(const TCharSet& set, QObject* parent = nullptr);
    // Installs a filter owned by the edit; nullptr when edit is null.
    static TKeyFilter* Install(QLineEdit* edit, const TCharSet& set);

    const TCharSet& Set() const { return m_Set; }
    void SetSet(const TCharSet& set) { m_Set = set; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TCharSet m_Set;
};

// ---------------------------------------------------------------- edits left by the user

// The edit's text becomes NormalizeIntegerText of it: trimmed, read as an
// integer (defaultValue when it is not one), clamped to minValue..maxValue
// (only when minValue <= maxValue), written in decimal.
void NormalizeIntEdit(QLineEdit* edit, int defaultValue, int minValue, int maxValue,
                      quint8 options);
// The edit's text becomes four decimal numbers 0..255 joined by "." (a part
// that is no number counts 0, a missing part 0, parts after the fourth are
// dropped); an empty edit gets defaultText.
void NormalizeIpAddressEdit(QLineEdit* edit, const QString& defaultText);

class QLabel;
// A bold label named objectName, for values a window shows beside their
// captions.
QLabel* NewValueLabel(QWidget* parent, const QString& objectName, const QString& text = QString());

#include <QDialog>
#include <functional>

// Runs a modal window that tests can answer without it ever blocking: with an
// answer hook set, the hook gets the prepared window and presses its buttons
// as a user would; without one but with a message hook installed (the tests'
// safety net), answerThroughMessages puts the window's question through
// ShowMessage and presses the button answered; otherwise the window is shown
// modally. Gives the window's result.
template <typename Form>
int ExecAnswerable(Form& form, const std::function<void(Form&)>& answerHook,
                   const std::function<void()>& answerThroughMessages) {
    form.setResult(QDialog::Rejected);
    if (answerHook) {
        answerHook(form);
        return form.result();
    }
    if (HasMessageHook()) {
        answerThroughMessages();
        return form.result();
    }
    return form.QDialog::exec();
}

// Frees a long-lived window (or other object) held by a global instance
// pointer and sets the pointer back to null.
template <typename Window> void FreeInstance(Window*& instance) {
    delete instance;
    instance = nullptr;
}

// The answer hook of a window class that tests answer without it ever
// blocking (see ExecAnswerable): one hook per class, set by the tests, empty
// in the program.
template <typename Form> class TAnswerableWindow {
public:
    // The hook gets the prepared window and presses its buttons (click() on a
    // disabled button does nothing, as for the user) or closes it; an empty
    // hook restores the plain modal window.
    using TAnswerHook = std::function<void(Form& form)>;
    static void SetAnswerHook(TAnswerHook hook) { answerHook() = std::move(hook); }

protected:
    static TAnswerHook& answerHook() {
        static TAnswerHook hook;
        return hook;
    }
};

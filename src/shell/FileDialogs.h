#pragma once
// The choice of a file name for the project commands. Every open and save
// dialog goes through one hook: the program's default shows the platform's
// file dialog; tests put their own answer in its place, so no test ever waits
// on a modal dialog.

#include "FileNames.h"

#include <QString>
#include <functional>

class QWidget;

struct TFileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    // The filter as the commands give it: "Text|pattern;pattern|", pairs of
    // a description and its patterns, each closed by "|".
    QString filter;
    // The folder the dialog starts in; empty: where the platform likes.
    QString initialFolder;
    // The proposed file name (save dialogs), with or without its folder.
    QString fileName;
};

// The chosen file's full path, or an empty text when the user cancelled.
using FileDialogHook = std::function<QString(const TFileDialogRequest& request)>;

// Installs a hook (an empty one restores the platform's dialog) and gives back
// the one in force before.
FileDialogHook SetFileDialogHook(FileDialogHook hook);

// Asks through the hook in force; the platform's dialog opens over parent.
QString ChooseFileName(const TFileDialogRequest& request, QWidget* parent = nullptr);

// "Text (*.A;*.B)|*.A;*.B|Other|*.C|" becomes "Text (*.A *.B);;Other (*.C)":
// the form Qt's dialogs take. A description that already names its patterns
// in parentheses keeps them once.
QString QtFileFilter(const QString& filter);

#pragma once
// The choice of a file name. Every open and save dialog of the program goes
// through one hook: the program's default shows the platform's file dialog;
// tests put their own answer in its place, so no test ever waits on a modal
// dialog.

#include "FileNames.h"

#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

struct TFileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    // The filter as the windows give it: "Text|pattern;pattern|", pairs of
    // a description and its patterns, each closed by "|".
    QString filter;
    // The folder the dialog starts in; empty: where the platform likes.
    QString initialFolder;
    // The proposed file name, with or without its folder; a pattern such as
    // "*.CSV" proposes no name.
    QString fileName;
    // Save dialogs: the caller asks its own "already exists!" question, so the
    // dialog must not ask whether to replace the file as well.
    bool callerAsksToReplace = false;
};

// The chosen file's full path, or an empty text when the user cancelled.
using FileDialogHook = std::function<QString(const TFileDialogRequest& request)>;

// Installs a hook (an empty one restores the platform's dialog) and gives back
// the one in force before.
FileDialogHook SetFileDialogHook(FileDialogHook hook);

// Asks through the hook in force; the platform's dialog opens over parent.
QString ChooseFileName(const TFileDialogRequest& request, QWidget* parent = nullptr);

// An open dialog, or a save dialog for a caller that asks its own "already
// exists!" question: the windows' commands that open and save one kind of
// file.
QString ChooseFileToOpenOrSave(bool save, const QString& title, const QString& filter,
                               const QString& fileName, QWidget* parent);

// Sets the platform's dialog up as the request asks: open or save, title,
// start folder and name, filter, and whether it confirms a replacement.
void SetUpFileDialog(QFileDialog& dialog, const TFileDialogRequest& request);

// "Text (*.A;*.B)|*.A;*.B|Other|*.C|" becomes "Text (*.A *.B);;Other (*.C)":
// the form Qt's dialogs take. A description that already names its patterns
// in parentheses keeps them once.
QString QtFileFilter(const QString& filter);

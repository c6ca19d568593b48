#pragma once
// Answers the program's file dialogs in advance and records each request.
// Outside one, a dialog fails the running test (the test main installs
// UnexpectedFileDialog), so no test ever waits on the platform's dialog.

#include "FileDialogs.h"

#include <QList>
#include <QQueue>

class FileDialogAnswers {
public:
    // Answers from the queue that push fills.
    FileDialogAnswers();
    // Answers every dialog with answer(request) (the queue is not used).
    explicit FileDialogAnswers(FileDialogHook answer);
    ~FileDialogAnswers();
    FileDialogAnswers(const FileDialogAnswers&) = delete;
    FileDialogAnswers& operator=(const FileDialogAnswers&) = delete;

    // The next dialog chooses this path; an empty one cancels.
    void push(const QString& fileName) { m_answers.enqueue(fileName); }
    const QList<TFileDialogRequest>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }

private:
    QQueue<QString> m_answers;
    FileDialogHook m_answer;
    QList<TFileDialogRequest> m_requests;
    FileDialogHook m_previous;
};

// The hook in force outside a FileDialogAnswers: fails the test and cancels.
QString UnexpectedFileDialog(const TFileDialogRequest& request);

// Whether the platform's dialog, set up for the request, asks itself before
// a chosen file is replaced.
bool DialogAsksToReplace(const TFileDialogRequest& request);

// The files Qt's own file dialog, set up for the request, lists in the
// request's initial folder under its first filter, sorted.
QStringList FileDialogListing(const TFileDialogRequest& request);

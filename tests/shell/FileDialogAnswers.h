#pragma once
// Answers the project commands' file dialogs in advance and records each
// request. Outside one, a dialog fails the running test (see
// FileDialogAnswers.cpp), so no test ever waits on the platform's dialog.

#include "FileDialogs.h"

#include <QList>
#include <QQueue>

class FileDialogAnswers {
public:
    FileDialogAnswers();
    ~FileDialogAnswers();
    FileDialogAnswers(const FileDialogAnswers&) = delete;
    FileDialogAnswers& operator=(const FileDialogAnswers&) = delete;

    // The next dialog chooses this path; an empty one cancels.
    void push(const QString& fileName) { m_answers.enqueue(fileName); }
    const QList<TFileDialogRequest>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }

private:
    QQueue<QString> m_answers;
    QList<TFileDialogRequest> m_requests;
    FileDialogHook m_previous;
};

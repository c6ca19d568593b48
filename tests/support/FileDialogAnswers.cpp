/*
 * Installs a file-dialog hook that records each request and answers it from a fixed function or a
 * queue. Destruction puts back the previous hook. Two helpers build a real QFileDialog from a
 * request to inspect its overwrite confirmation and its folder listing.
 */
#include "FileDialogAnswers.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <gtest/gtest.h>

QString UnexpectedFileDialog(const TFileDialogRequest& request) {
    ADD_FAILURE() << "unanswered file dialog: " << request.title.toStdString();
    return QString();
}

FileDialogAnswers::FileDialogAnswers() : FileDialogAnswers(FileDialogHook()) {}

FileDialogAnswers::FileDialogAnswers(FileDialogHook answer) : m_answer(std::move(answer)) {
    // The previous hook is kept so nested answerers unwind in reverse order.
    m_previous = SetFileDialogHook([this](const TFileDialogRequest& request) {
        m_requests.append(request);
        if (m_answer)
            return m_answer(request);
        if (m_answers.isEmpty()) {
            ADD_FAILURE() << "no answer left for the file dialog " << request.title.toStdString();
            // An empty answer cancels the dialog.
            return QString();
        }
        return m_answers.dequeue();
    });
}

FileDialogAnswers::~FileDialogAnswers() {
    // With no earlier hook, every later dialog fails its test.
    SetFileDialogHook(m_previous ? m_previous : FileDialogHook(UnexpectedFileDialog));
}

bool DialogAsksToReplace(const TFileDialogRequest& request) {
    QFileDialog dialog;
    SetUpFileDialog(dialog, request);
    return dialog.acceptMode() == QFileDialog::AcceptSave &&
           !dialog.testOption(QFileDialog::DontConfirmOverwrite);
}

QStringList FileDialogListing(const TFileDialogRequest& request) {
    QFileDialog dialog;
    // Only Qt's own dialog has a QFileSystemModel child to read.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    SetUpFileDialog(dialog, request);
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model) {
        ADD_FAILURE() << "the dialog has no file list";
        return {};
    }
    bool loaded = false;
    // The model loads asynchronously. The latch stays true once set, and cleanPath lets paths
    // differing only in form match.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog,
                     [&loaded, &request](const QString& path) {
                         loaded = loaded ||
                                  QDir::cleanPath(path) == QDir::cleanPath(request.initialFolder);
                     });
    // Asking for the index starts loading; the connection is made first so the signal cannot be
    // missed.
    const QModelIndex folder = model->index(request.initialFolder);
    // After 20 s the test fails but still gets whatever rows were listed.
    if (!QTest::qWaitFor([&] { return loaded; }, 20000))
        ADD_FAILURE() << "the dialog never listed " << request.initialFolder.toStdString();
    QStringList names;
    for (int row = 0; row < model->rowCount(folder); ++row)
        names << model->fileName(model->index(row, 0, folder));
    names.sort();
    return names;
}

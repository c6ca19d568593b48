/*
 * Makes any unanswered file dialog fail the running test. A global test environment installs the
 * failing hook once, before the tests run. While a FileDialogAnswers object lives, its queue of
 * answers replaces that hook. When it ends, it restores the hook it replaced, or the failing one
 * if there was none.
 */
#include "FileDialogAnswers.h"

#include <gtest/gtest.h>

namespace {

QString UnexpectedFileDialog(const TFileDialogRequest& request) {
    ADD_FAILURE() << "unanswered file dialog: " << request.title.toStdString();
    return QString();
}

// Every test of this program starts with the failing hook in force.
class FileDialogEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SetFileDialogHook(UnexpectedFileDialog); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new FileDialogEnvironment);

} // namespace

FileDialogAnswers::FileDialogAnswers() {
    m_previous = SetFileDialogHook([this](const TFileDialogRequest& request) {
        m_requests.append(request);
        if (m_answers.isEmpty()) {
            ADD_FAILURE() << "no answer left for the file dialog " << request.title.toStdString();
            return QString();
        }
        return m_answers.dequeue();
    });
}

FileDialogAnswers::~FileDialogAnswers() {
    SetFileDialogHook(m_previous ? m_previous : FileDialogHook(UnexpectedFileDialog));
}

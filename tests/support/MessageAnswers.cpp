/*
 * Installs a message hook that counts beeps, records every other box and answers it from a queue,
 * then a default. Destruction installs a hook that fails the test.
 */
#include "MessageAnswers.h"

#include <gtest/gtest.h>

int UnexpectedMessage(const MessageRequest& request) {
    // A box with no text and no buttons is a beep and passes silently.
    if (request.text.isEmpty() && request.buttons == 0)
        return mrNone; // a beep
    ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
    // Cancel is chosen when offered, so the code under test takes its cancel path.
    return (request.buttons & mbCancel) ? mrCancel : mrNone;
}

MessageAnswers::MessageAnswers() {
    SetMessageHook([this](const MessageRequest& request) {
        if (request.text.isEmpty() && request.buttons == 0) {
            ++m_beeps;
            return static_cast<int>(mrNone);
        }
        m_shown.append(request);
        return m_answers.isEmpty() ? m_default : m_answers.dequeue();
    });
}

MessageAnswers::~MessageAnswers() {
    SetMessageHook(UnexpectedMessage);
}

void MessageAnswers::push(int answer) {
    m_answers.enqueue(answer);
}

QStringList MessageAnswers::texts() const {
    QStringList list;
    for (const MessageRequest& r : m_shown)
        list << r.text;
    return list;
}

QString MessageAnswers::lastText() const {
    return m_shown.isEmpty() ? QString() : m_shown.last().text;
}

#pragma once
// Answers message boxes in advance and records every box shown.
//
//   MessageAnswers answers;            // installs itself
//   answers.push(mrYes);               // the next box is answered "Yes"
//   ... code under test ...
//   EXPECT_EQ(answers.shown().size(), 1);
//
// A box with no answer left is answered with the default answer (mrOk unless
// set) and still recorded. On destruction the hook falls back to one that
// fails the running test for every box shown.

#include "Messages.h"

#include <QList>
#include <QQueue>

class MessageAnswers {
public:
    MessageAnswers();
    ~MessageAnswers();
    MessageAnswers(const MessageAnswers&) = delete;
    MessageAnswers& operator=(const MessageAnswers&) = delete;

    void push(int answer);
    void setDefaultAnswer(int answer) { m_default = answer; }
    const QList<MessageRequest>& shown() const { return m_shown; }
    QStringList texts() const;
    // The last text shown, or an empty text.
    QString lastText() const;
    void clear() { m_shown.clear(); }
    int beeps() const { return m_beeps; }

private:
    QQueue<int> m_answers;
    QList<MessageRequest> m_shown;
    int m_default = mrOk;
    int m_beeps = 0;
};

// The hook in force outside a MessageAnswers: fails the test.
int UnexpectedMessage(const MessageRequest& request);

#pragma once
// Input as a user gives it to a window's lists and edits, for tests that
// must go through the same handlers a mouse and a keyboard reach.

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// Picks the item as the user does with the mouse (the list's activated
// signal, not only its current index).
inline void ChooseItem(QComboBox* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Types into the edit through its key filter and, with leave, moves on to
// the next control (the edit loses the focus by Tab).
inline void TypeInto(QLineEdit* edit, const QString& text, bool leave = true) {
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
    if (leave) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &out);
    }
}

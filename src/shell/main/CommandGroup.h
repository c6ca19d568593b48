#pragma once
// One command group of the ribbon: its buttons side by side (a large button
// with its picture above the caption, small buttons stacked three to a
// column) and the group's caption centred along the bottom.

#include "Commands.h"

#include <QFrame>
#include <functional>

class QAction;
class QToolButton;

class CommandGroup : public QFrame {
    Q_OBJECT
public:
    using ActionLookup = std::function<QAction*(const QString& name)>;
    CommandGroup(const RibbonGroupDef& def, const ActionLookup& lookup, QWidget* parent = nullptr);

    QString Caption() const { return m_Caption; }
    // The group's buttons in order.
    const QList<QToolButton*>& Buttons() const { return m_Buttons; }

private:
    QString m_Caption;
    QList<QToolButton*> m_Buttons;
};

// The text a ribbon button shows: the caption without its "&" markers (no
// mnemonic may compete with the explicit shortcuts); a large button breaks a
// longer caption onto two lines.
QString ButtonText(const QString& caption, ButtonSize size);

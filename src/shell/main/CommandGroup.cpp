/*
 * Builds one ribbon group widget from a RibbonGroupDef. Each item's command name is resolved to a
 * QAction through the caller's lookup and wrapped in an auto-raised tool button, and the buttons
 * are laid out in one horizontal row above the caption label. ButtonText prepares the shown text:
 * the action's icon text gets the one-line form and the button's own text the size-specific form.
 * A connection on QAction::changed reapplies that text and the button's visibility whenever the
 * action changes.
 */
#include "CommandGroup.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

QString ButtonText(const QString& caption, ButtonSize size) {
    QString text = caption;
    text.remove(QLatin1Char('&'));
    // Only captions longer than 10 characters once "&" is removed are split, so "Save As..."
    // (exactly 10) stays on one line; the blank check also guarantees the loop finds one, so best
    // is never -1 when written.
    if (size == ButtonSize::Large && text.size() > 10 && text.contains(QLatin1Char(' '))) {
        // Break at the blank nearest the middle.
        int best = -1;
        // Example: "Basic Startup Wizard" has 20 characters, so the middle is 10; the blanks at 5
        // and 13 lie 5 and 3 away, so 13 wins, giving "Basic Startup" over "Wizard". On a tie the
        // earlier blank stays, because the test is strictly less.
        for (int i = 0; i < text.size(); ++i)
            if (text[i] == QLatin1Char(' ') &&
                (best < 0 || qAbs(i - text.size() / 2) < qAbs(best - text.size() / 2)))
                best = i;
        text[best] = QLatin1Char('\n');
    }
    return text;
}

namespace {

QFrame* separatorLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

CommandGroup::CommandGroup(const RibbonGroupDef& def, const ActionLookup& lookup, QWidget* parent)
    : QFrame(parent), m_Caption(def.caption) {
    // Only blanks are dropped, e.g. "Help Menu" gives "GroupHelpMenu".
    setObjectName(QStringLiteral("Group") + QString(def.caption).remove(QLatin1Char(' ')));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 2);
    outer->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    outer->addLayout(row, 1);

    QVBoxLayout* smallColumn = nullptr;
    int smallCount = 0;
    bool lastWasLarge = false;
    for (const RibbonItem& item : def.items) {
        QAction* action = lookup(item.command);
        // A name the lookup cannot resolve produces no button and no entry in Buttons(), so
        // Buttons() can be shorter than the group's items.
        if (!action)
            continue;
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("Button_") + item.command);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        const QString text = ButtonText(action->text(), item.size);
        // The button takes its text from the action's icon text.
        action->setIconText(ButtonText(action->text(), ButtonSize::Small));
        button->setText(text);
        m_Buttons.append(button);

        if (item.size == ButtonSize::Large) {
            // A large button closes any open small column, with a separator between them;
            // consecutive large buttons get no separator.
            if (smallColumn)
                row->addWidget(separatorLine(this));
            smallColumn = nullptr;
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setIconSize(QSize(32, 32));
            button->setMinimumWidth(64);
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
            row->addWidget(button);
            lastWasLarge = true;
        } else {
            // A new column starts when none is open or the current one holds three; a separator
            // goes in only after a large button, so neighbouring small columns join without one.
            // Example: Large, four Small, Large lay out as L | [S S S] [S] | L.
            if (!smallColumn || smallCount == 3) {
                if (lastWasLarge)
                    row->addWidget(separatorLine(this));
                smallColumn = new QVBoxLayout;
                smallColumn->setSpacing(0);
                row->addLayout(smallColumn);
                smallCount = 0;
            }
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setIconSize(QSize(16, 16));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            smallColumn->addWidget(button);
            ++smallCount;
            lastWasLarge = false;
        }
        // A hidden command has no button; keep the two-line text when the
        // action changes.
        button->setVisible(action->isVisible());
        // The captured size lets each button rebuild its own one- or two-line text; the button is
        // the context object, so the connection ends with the button.
        connect(action, &QAction::changed, button, [button, action, size = item.size] {
            button->setText(ButtonText(action->text(), size));
            button->setVisible(action->isVisible());
        });
    }
    // Only a group that ends on small buttons gets this stretch, which keeps that last column's
    // buttons packed at the top.
    if (smallColumn)
        smallColumn->addStretch(1);

    auto* caption = new QLabel(def.caption, this);
    caption->setObjectName(QStringLiteral("GroupCaption"));
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    QPalette p = caption->palette();
    // The caption is drawn in the palette's placeholder colour rather than the normal text colour.
    p.setColor(QPalette::WindowText, p.color(QPalette::PlaceholderText));
    caption->setPalette(p);
    outer->addWidget(caption);
}

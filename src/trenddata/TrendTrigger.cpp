#include "TrendTrigger.h"

#include "DeviceState.h"
#include "TrendState.h"
#include "WuvoUiHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

TCharSet levelKeys() {
    return MakeCharSet(QStringLiteral("-0123456789") + DecimalSeparators[0]);
}

// Enter in the level edit reads the level and goes no further: in a dialog
// it would otherwise press the default button. The key filter follows the
// locale's decimal separator as it is when the edit is entered.
class EnterReadsLevel : public QObject {
public:
    EnterReadsLevel(QLineEdit* level, TKeyFilter* keys)
        : QObject(level), m_level(level), m_keys(keys) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_level && event->type() == QEvent::FocusIn)
            m_keys->SetSet(levelKeys());
        if (watched == m_level && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ReadTriggerLevel(m_level);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_level;
    TKeyFilter* m_keys;
};

} // namespace

void ReadTriggerLevel(QLineEdit* level) {
    if (!level)
        return;
    TriggerLevel = TextToFixed4(level->text(), nfLocale, 0);
    level->setText(FormatFixed4(0, 2, nfLocale, TriggerLevel));
}

void ConnectTriggerControls(QGroupBox* panel, QComboBox* channel, QComboBox* edge, QLineEdit* level,
                            QCheckBox* singleShot) {
    panel->setTitle(QStringLiteral("Triggering"));
    channel->setToolTip(QStringLiteral("Trigger signal"));
    edge->setToolTip(QStringLiteral("Trigger edge selection"));
    level->setToolTip(QStringLiteral("Trigger level (real value)"));
    singleShot->setToolTip(QStringLiteral("Check for single trigger"));

    TKeyFilter* keys = TKeyFilter::Install(level, levelKeys());
    level->installEventFilter(new EnterReadsLevel(level, keys));
    QObject::connect(level, &QLineEdit::editingFinished, level,
                     [level] { ReadTriggerLevel(level); });
    QObject::connect(edge, &QComboBox::currentIndexChanged, edge,
                     [](int index) { TriggerOnFall = index == 1 ? 1 : 0; });
    // A channel is taken only by Start; "Auto" at once (the panel is disabled
    // during a run).
    QObject::connect(channel, &QComboBox::currentIndexChanged, channel, [](int index) {
        if (index == 0 && !TrendActive)
            TriggerChannel = 0;
    });
}

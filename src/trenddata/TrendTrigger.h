#pragma once
// The trigger controls of the trend recorder's "Setup" page ("Trigger1",
// "Triggering"): the trigger channel, the edge, the level and single shot.
// Only "Auto" takes effect at once; a channel is taken by Start, which also
// reads the level again.

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

// Reads the level edit (locale form, 0 when unreadable) into TriggerLevel and
// shows the level again with two decimals.
void ReadTriggerLevel(QLineEdit* level);

// Gives the controls their captions and hints, the level edit its key filter
// (Backspace, Enter, "-", digits and the locale's decimal separator) and
// connects their handlers: Enter and leaving the edit read the level, the
// edge sets TriggerOnFall, "Auto" outside a run sets TriggerChannel to 0.
void ConnectTriggerControls(QGroupBox* panel, QComboBox* channel, QComboBox* edge, QLineEdit* level,
                            QCheckBox* singleShot);

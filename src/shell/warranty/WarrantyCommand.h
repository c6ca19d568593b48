#pragma once
// The main window's "Submit Warranty" command. The command and its tab
// "WARRANTY" stay hidden; the command reads the device's settings into the
// transfer column (the program's own settings stay as they are) and then
// shows the warranty form.

#include <QString>

class TMainForm;

inline const QString WarrantyOfflineText = QStringLiteral(
    "You are currently offline, please go online to fill out and submit warranty registration "
    "form.");
inline const QString WarrantyReadQuestion =
    QStringLiteral("The current KX-ZEN60 settings must be read before submitting warranty form.  "
                   "This will NOT overwrite your program settings, continue?");

// Connects the hidden command.
void ConnectWarranty(TMainForm& form);

// Online: the node, the device identified (its firmware followed), the
// question, the read, then the form; the status strip refreshed at the end.
void blbWarrantyClick(TMainForm& form);

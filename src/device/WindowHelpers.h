#pragma once
// Small helpers the feature windows share: minimise and restore while a
// modal window is up, printer checks, and the file-error warning.

class QEvent;
class QWidget;

// System commands of a window's system menu (the low four bits are ignored).
inline constexpr int ScMinimize = 0xF020;
inline constexpr int ScRestore = 0xF120;

// For a modal feature window while the main window is visible: a minimise
// command minimises every window of the program and answers True (the caller
// skips its own handling); a restore command restores them and answers False.
// Other windows and commands answer False. How far a modal window can be
// minimised depends on the desktop's window manager.
bool HandleMinimizeRestore(QWidget* form, int systemCommand);

// For a feature window's changeEvent: the window minimised or restored by the
// user (its title bar, the task bar) goes through HandleMinimizeRestore, so
// the program's other windows follow it. The state changes that this makes
// are not handled again.
void MinimizeRestoreOnStateChange(QWidget* form, const QEvent* event);

// A default printer with a name; a failure while asking counts as none.
bool HasDefaultPrinter();
// The default printer has a name and can be set up for printing.
bool PrinterReady();

// With the flag set: the warning "FILE ERROR!" and True; else False.
bool ReportFileError(bool flag);

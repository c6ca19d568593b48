#pragma once
// Logging categories of the program; traces are off unless enabled with
// QT_LOGGING_RULES (for example "zolan.link.debug=true").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcDevice)
Q_DECLARE_LOGGING_CATEGORY(lcShell)
Q_DECLARE_LOGGING_CATEGORY(lcMonitoring)

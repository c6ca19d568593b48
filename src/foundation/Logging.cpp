/*
 * Defines the four categories; each is disabled below warning level until rules enable it.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcLink, "zolan.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDevice, "zolan.device", QtWarningMsg)
Q_LOGGING_CATEGORY(lcShell, "zolan.shell", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMonitoring, "zolan.monitoring", QtWarningMsg)

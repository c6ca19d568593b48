#pragma once
// State and fixed texts of the application shell that several windows share.

#include "CustomRegistry.h"
#include "ProgramVersion.h"

#include <QString>

inline const QString ProgramTitle = QStringLiteral("KX-ZEN60 Series Zolan Software");
inline const QString ProgramVersion = QStringLiteral(ZOLAN_PROGRAM_VERSION);
inline const QString MakersLine = QStringLiteral("Copyright (C) VINTARO. All rights reserved.");
// The maker's web address: shown on the Welcome page and the About page.
inline const QString MakerWebAddress = QStringLiteral("https://www.vintaro.com");

// The last parameter search text; shared by the search window and the main
// window's search field, kept in SETUP\FHIS\SF between runs.
extern QString SearchText;

// The application's help file name as the main block sets it; the help
// component turns it into the help folder beside the program.
extern QString ApplicationHelpFile;

// The end of the unhandled-exception message. Each window that installs the
// handler when it is created sets its own text; the last one set is in force.
extern QString ExceptionClosingText;
inline const QString ClosingTextAborted = QStringLiteral(" Program Aborted!");
inline const QString ClosingTextAbortedSpaced = QStringLiteral(" Program Aborted !");

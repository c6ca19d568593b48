/*
 * Defines the shared shell strings; the closing text starts as ClosingTextAborted.
 */
#include "ShellState.h"

QString SearchText;
QString ApplicationHelpFile;
QString ExceptionClosingText = ClosingTextAborted;

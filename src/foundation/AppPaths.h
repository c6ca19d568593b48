#pragma once
// Where the program finds and keeps its files. One function decides each
// kind of path, so that no caller builds one of its own.

#include <QString>

// The folder of the executable, without a closing slash.
QString ProgramFolder();

// A read-only file shipped with the program (help, documents, pictures):
// looked up beside the executable first, then in the data folders (the
// user's, then the system's). The full path, or an empty text when absent.
QString FindReadOnlyFile(const QString& name);

// The folder for the files the program writes (event log, recent documents):
// the application's data location, created on first use. No closing slash.
QString WritableDataFolder();

// The per-user folder the automatic update downloads into: "Updates" in the
// data folder, created on first use. No closing slash.
QString UpdateDownloadFolder();

// The folder for temporary files, without a closing slash.
QString TempFolder();

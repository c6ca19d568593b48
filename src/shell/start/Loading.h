#pragma once
// TLoading: the splash window shown while the program starts. Creating it
// reads the command line (the project file to open at start).

#include <QStringList>
#include <QWidget>

class QLabel;

class TLoading : public QWidget {
    Q_OBJECT
public:
    explicit TLoading(QWidget* parent = nullptr);

    QLabel* lblUpdateSplash = nullptr;
};

// Fills CommandLineFile and CommandLineFileGiven from the program's
// arguments (argument 0 is the program). The arguments arrive split and
// unquoted, so the file is arguments 1.. joined by single blanks; a file name
// with blanks given in quotes is one argument and comes out the same.
void ReadCommandLine(const QStringList& arguments);

#pragma once
// The rows of the parameter grid, the report and the search (parameter_info),
// the group titles, the parameter address text, and the padding of the
// project file's columns.

#include "RowTable.h"

#include <QStringList>
#include <memory>

// Display modes of FillParameterInfo.
enum TParameterInfoMode : int {
    pimProgram = 0, // the control-mode column
    pimEmpty = 1,   // no value
    pimGiven = 2,   // the value given
    pimDevice = 3,  // column 7, the device's setting
    pimDefault = 4, // column 8, the default
    pimWorking = 5, // column 9, the working copy (as a number only)
};

// Fills one grid or report row of the parameter row rec.Index of
// ParameterTable. The service access row shows its mask, never the code.
void FillParameterInfo(const PRM_REC& rec, int mode, parameter_info& info, Fixed4 value = 0);

// The title of a group code (Menu + Menu_Sub, case ignored): "a1" "RTD
// Settings" ... "n1" empty, any other code "<->".
QString GetGroupName(const QString& code);
// "A1-001": Menu, Menu_Sub, "-", PRMNUM in three digits; "N/A" for an invalid row.
QString ParameterAddressText(const TRowTable& table, int row);

// The text followed by blanks up to the width; a longer text stays whole.
QString PadRight(int width, const QString& text);
QString PadRightText(const QString& text, int width);
// The project file's value column: the value in the invariant form with the
// decimals, then ";", then blanks up to the width.
QString FormatValueColumn(int decimals, int width, Fixed4 value);
// Creates the list when there is none, else empties it.
void ResetStringList(std::unique_ptr<QStringList>& list);

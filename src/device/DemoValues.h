#pragma once
// Simulated signal values for the demo mode of the live windows: each signal
// hovers at its demo base (a base above the signal's maximum stands for half
// the full scale) and, two times in eleven, moves by less than 1.0 and by at
// most DemoModeRange percent of the base.

#include "RowTable.h"

class QRandomGenerator;

// The generator the demo values draw from. Without one set, the program's own,
// which RandomizeDemoValues seeds from the clock when a demo mode starts.
// Tests set a seeded generator (nullptr returns to the program's own).
void SetDemoRandomGenerator(QRandomGenerator* generator);
QRandomGenerator& DemoRandomGenerator();
void RandomizeDemoValues();

// The base a signal's demo values hover at.
Fixed4 DemoBaseValue(const TRowTable& table, int row);
// Stores a new simulated value into the signal row (column 7).
void SimulateSignalValue(const TRowTable& table, int row);

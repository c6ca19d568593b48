#pragma once
// How the program puts its parts together: the factories of the long-lived
// windows the main block creates, the wiring of the main window to the link
// and those windows, and their end. main() runs these routines, and the test
// fixtures run WireProgram too, so tests exercise the wiring the program uses.

class TMainForm;

// Gives the main block the factory of every long-lived window built so far
// (each creates its window and sets its global instance); the communication
// setup's factory first creates the program's register link.
void RegisterProgramForms();

// Wires the main window to the register link and the long-lived windows that
// exist: the link's online switch and its error question ("Error Detected"),
// the communication setup's help and the main window's link hooks, and the
// selection's identify hook. Hooks of windows that do not exist stay as they
// are.
void WireProgram(TMainForm& form);
// Lets the main window's Parameters page open the parameter-group window
// (double click and "&Edit") and its commands refresh the model limits
// through it; the window opens centred on the main window and shows its help
// through it. WireProgram calls it; tests call it alone.
void ConnectGroupPrm2(TMainForm& form);
// Undoes WireProgram before the main window goes: the link and the setup no
// longer report to it.
void UnwireProgram();

// Frees the long-lived windows and the register link, last created first.
void FreeProgramForms();

#pragma once
// The program's main block: the device tables, the splash window, the title
// and help file, the long-lived windows in their fixed order, and the
// message loop.

#include <QString>
#include <QStringList>
#include <functional>

class ZolanApplication;
class TLoading;
class TMainForm;

// The long-lived windows in the order they are created. A window whose part
// of the program is not built yet has no factory and is skipped.
const QStringList& FormCreationOrder();
// Gives the factory of a window class of that list ("TSerialSetup", ...);
// the factory creates the window and sets its global instance.
void RegisterFormFactory(const QString& className, std::function<void()> factory);
// Runs the factory of every window of that list that has one, in its order.
void CreateRegisteredForms();

// Called after the forms exist, before the message loop: wires the main
// window to the windows it uses (the program passes WireProgram).
using MainBlockWiring = std::function<void(TMainForm& mainForm)>;

// Runs the main block on the application object; the result is the loop's.
int RunMainBlock(ZolanApplication& app, const MainBlockWiring& wiring = {});

// The splash window once created.
extern TLoading* Loading;

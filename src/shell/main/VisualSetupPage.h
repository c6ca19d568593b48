#pragma once
// TVisualSetupPage: the main window's Visual page (cxTabSheet4). A picture of
// the device's terminal blocks TB1 to TB7 with one button per terminal: a
// button of an input or a relay lists its parameters on the Parameters page;
// the analog output, control power and differential CT buttons open the
// "Configuration" window (TDlg1), which tells what the terminal is programmed
// for and can open the parameter window on the parameter that programs it.
// Each linked button's hint shows that parameter's current value.

#include "VarDrive.h"

#include <QString>
#include <QWidget>
#include <array>

class QPushButton;

// A terminal link table: per entry the parameter number ("F082") that
// programs the terminal, and the terminal's name and description.
using TLinkTable = std::array<TLinkTableValue, 13>; // entries 1..13 at 0..12

const TLinkTable& AnalogInputLinks();
const TLinkTable& AnalogOutputLinks();
const TLinkTable& DigitalInputLinks();
const TLinkTable& RelayLinks();
const TLinkTable& RtdLinks();

inline const QString RelatedParameterMissingText =
    QStringLiteral("Error: Related parameter can't be found.");
inline const QString ControlPowerDescription = QStringLiteral(
    "With the power-supply turned OFF connect a single phase power supply 110 \u2013 240 VAC "
    "Nominal to terminal TB1 (1 = Ground, 2 = N, 3 = L) to power the KX-ZEN60. See wiring "
    "diagram for connections.\r\rImportant: Use fuse protection of 2A 240VAC 5kA RK5 or "
    "equivalent fuse for the input power supply.");
inline const QString DifferentialCtDescription = QStringLiteral(
    "The differential CT feature in the KX-ZEN60 is designed to measure the leakage current of "
    "the motor windings. Maintenance can closely monitor any increase in leakage current to "
    "determine when to overhaul the motor.\r\rImportant: The differential CT feature is NOT "
    "designed to act as a UL Ground Fault or Over Current protection.");

// "F082 = Motor Running" (with " " + unit for a number): the parameter's
// current value in the control mode; empty when no active row has that
// number (compared without regard to case) or it has no value text.
QString LinkedParameterText(const QString& identifier);
// The first active row with exactly that number; 0 when none.
int FindLinkedParameter(const QString& identifier);

class TVisualSetupPage : public QWidget {
    Q_OBJECT
public:
    explicit TVisualSetupPage(QWidget* parent = nullptr);

    // The hints of the linked buttons from the current values.
    void RefreshTerminalHints();
    // The Configuration window for a button's entry of the table; with
    // "Modify Setting" the parameter window on the linked row.
    void ShowTerminalLink(QPushButton* button, const TLinkTable& table, const QString& name);
    void ShowTerminalInfo(const QString& terminal, const QString& programmedFor, bool allowed,
                          const QString& description);

    // The button of that name ("R2", "RTD12", "ControlPower").
    QPushButton* Button(const QString& name) const;

signals:
    // A terminal's button asks the Parameters page to list what matches.
    void searchRequested(const QString& text);
    // A parameter was edited from the Configuration window.
    void parameterEdited();

private:
    void createButtons(QWidget* picture);
    void buttonClicked(QPushButton* button);
};

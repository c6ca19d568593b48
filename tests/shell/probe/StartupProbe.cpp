// Starts the program exactly as main() does (its windows' factories, the main
// block, its wiring, the message loop), on whatever settings and locale the
// caller's environment gives, and prints what a test needs to see of the
// start, one item a line:
//   show <option>=<flag> ... NSC=<n> built=<n>   as the main window's show
//                                                handler is about to run
//   message <ms> <caption>|<text>                every message box, with the
//                                                milliseconds since that show
//   temperature <saved> unit=<v> alarm=<v>       "temperature": a °C to °F
//                                                change saved in the group
//                                                window right after the show
//   scan <address>,...                           "scan": the network scan run
//                                                right after the show
//   firmware <text>                              the status strip's firmware
//   properties <option>=<box> ... NSC=<text>     Program Properties as opened
// Right after the show the windows that make their controls later have not
// made them yet; the probe ends once they all have and the start-up connect
// sequence (500 ms after the show, when the options start it) has run.
// Messages are answered No (OK where that is the only button).

#include "DeviceState.h"
#include "GroupPrm2.h"
#include "MainBlock.h"
#include "MainForm.h"
#include "Messages.h"
#include "Moni.h"
#include "NetwScan.h"
#include "PSetup.h"
#include "ProgramOptionSettings.h"
#include "ProgramWiring.h"
#include "QuickSetup.h"
#include "RegisterLink.h"
#include "RowChecks.h"
#include "RowTable.h"
#include "SerialSetup.h"
#include "StatFault.h"
#include "StatusPanel.h"
#include "Trender.h"
#include "VarDrive.h"
#include "ZolanApplication.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

QElapsedTimer SinceShow;

void Print(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

int DeferredWindowsBuilt() {
    int built = 0;
    for (const TDeferredDialog* window : std::initializer_list<const TDeferredDialog*>{
             Trender, Moni, PSetup, QuickSetup, StatFault})
        built += window && window->ControlsBuilt() ? 1 : 0;
    return built;
}

void PrintOptionsAtShow() {
    QStringList items;
    for (const TStoredProgramOption& option : StoredProgramOptions())
        if (option.Flag)
            items << QStringLiteral("%1=%2").arg(QLatin1String(option.Name)).arg(*option.Flag);
    for (const TFixedProgramOption& option : FixedProgramOptions())
        items << QStringLiteral("%1=%2").arg(QLatin1String(option.Name)).arg(*option.Flag);
    items << QStringLiteral("NSC=%1").arg(MaxScanNodes)
          << QStringLiteral("built=%1").arg(DeferredWindowsBuilt());
    Print(QStringLiteral("show ") + items.join(' '));
}

// Program Properties opened as the user opens it; its boxes as they show.
void PrintProperties() {
    QStringList items;
    TPSetup::SetAnswerHook([&items](TPSetup& window) {
        for (const TStoredProgramOption& option : StoredProgramOptions()) {
            if (!option.Flag)
                continue;
            const QString name = QLatin1String(option.Name);
            QCheckBox* box = window.Box(name == QLatin1String("L1A") ? QStringLiteral("L1") : name);
            items << QStringLiteral("%1=%2").arg(name).arg(box && box->isChecked() ? 1 : 0);
        }
        items << QStringLiteral("NSC=") + window.SCANNODE->text();
        window.CancelSetupClick();
    });
    PSetup->exec();
    TPSetup::SetAnswerHook({});
    Print(QStringLiteral("properties ") + items.join(' '));
}

int RowTitled(const QString& title) {
    const TRowTable table(ParameterTable);
    for (int row = 1; row <= table.Count(); ++row)
        if (table.Row(row) && table.Row(row)->Title == title)
            return row;
    return 0;
}

// The unit of temperature changed to °F and saved in the group window, with
// the first RTD's alarm at 100 °C.
void SaveFahrenheit() {
    const int unit = DependencyRow(deiTemperatureUnits);
    const int alarm = RowTitled(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    const TRowTable table(ParameterTable);
    table.Row(alarm)->Value_Index[ControlMode] = IntToFixed4(100);
    GroupPrm2->FillControls(unit, false);
    GroupPrm2->ParameterTabs->setCurrentIndex(0);
    TGroupPrm2::SetAnswerHook([](TGroupPrm2& window) {
        QComboBox* list = window.GroupEditEntry.ComboBox;
        list->setCurrentIndex(list->findText(QStringLiteral("°F Fahrenheit")));
        window.SavePrmButton->click();
    });
    const int result = GroupPrm2->exec();
    TGroupPrm2::SetAnswerHook({});
    Print(QStringLiteral("temperature %1 unit=%2 alarm=%3")
              .arg(result == QDialog::Accepted ? 1 : 0)
              .arg(Fixed4ToIntHalfEven(table.Row(unit)->Value_Index[ControlMode]))
              .arg(Fixed4ToIntHalfEven(table.Row(alarm)->Value_Index[ControlMode])));
}

// The main window's network scan on the stored link.
void ScanNetwork(TMainForm& form) {
    TNetwScan::Timing.StartDelay = 0;
    RegisterLink::Timing.MaxAttempts = 1;
    SerialSetup->open_communications();
    form.Command(QStringLiteral("ScanNetwork"))->trigger();
    QStringList found;
    for (int address = 1; address <= MaxNetworkNodes; ++address)
        if (NetworkNodes[address].NODE_ID)
            found << QString::number(address);
    Print(QStringLiteral("scan ") + found.join(','));
    form.link.closeCommunications();
}

// Watches the main window's show: the options as its show handler is about
// to run, then the asked actions once the handler has run (the window's
// show ends with ShowToParent), before the message loop paints anything.
class TShowWatch : public QObject {
public:
    TShowWatch(TMainForm& form, QStringList actions)
        : QObject(&form), m_form(form), m_actions(std::move(actions)) {
        form.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !m_shown) {
            m_shown = true;
            SinceShow.start();
            PrintOptionsAtShow();
        } else if (event->type() == QEvent::ShowToParent && m_shown && !m_acted) {
            m_acted = true;
            if (m_actions.contains(QStringLiteral("temperature")))
                SaveFahrenheit();
            if (m_actions.contains(QStringLiteral("scan")))
                ScanNetwork(m_form);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TMainForm& m_form;
    QStringList m_actions;
    bool m_shown = false;
    bool m_acted = false;
};

void EndWhenStarted() {
    QTimer::singleShot(20, [] {
        // Only in the message loop itself, once every window has its
        // controls and the connect sequence's timer, when started, has
        // ticked (it stops itself on its tick).
        if (!MainForm || !SinceShow.isValid() || QThread::currentThread()->loopLevel() != 1 ||
            DeferredWindowsBuilt() < 5 || MainForm->Timer1.isActive()) {
            EndWhenStarted();
            return;
        }
        Print(QStringLiteral("firmware ") + MainForm->StatusPanel3->text());
        PrintProperties();
        QCoreApplication::exit(0);
    });
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZolanApplication app(argc, argv);
    SetMessageHook([](const MessageRequest& request) {
        Print(QStringLiteral("message %1 %2|%3")
                  .arg(SinceShow.isValid() ? SinceShow.elapsed() : -1)
                  .arg(request.caption, request.text));
        return int(request.buttons == mbOK ? mrOk : mrNo);
    });
    const QStringList actions = app.arguments().mid(1);
    EndWhenStarted();
    RegisterProgramForms();
    const int result = RunMainBlock(app, [&actions](TMainForm& form) {
        WireProgram(form);
        new TShowWatch(form, actions);
    });
    FreeProgramForms();
    return result;
}

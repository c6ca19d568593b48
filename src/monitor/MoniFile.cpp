// The monitor panel's setup files: "Save" keeps the four meters' signals,
// nodes and kinds in a "KX-ZEN60M" file, "Open" takes the signals and kinds
// back (the nodes depend on the network of the day and are left as they are).

#include "Moni.h"

#include "DeviceState.h"
#include "FileDialogs.h"
#include "FileNames.h"
#include "Fixed4.h"
#include "Messages.h"
#include "MeterSettings.h"
#include "MonitorFile.h"
#include "MonitorState.h"
#include "TextFile.h"
#include "WuvoUiHelper.h"

#include <QComboBox>
#include <QFileInfo>

TMonitorFileContent TMoni::MonitorFileContent() const {
    TMonitorFileContent content;
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        content.SignalText[n] = MonSig[n]->currentText();
        content.Signal[n] = GetNum(n);
        content.NodeText[n] = Node[n]->currentText();
        content.NodeIndex[n] = Node[n]->currentIndex();
        content.MeterType[n] = MeterType[n];
    }
    return content;
}

QString TMoni::chooseSetupFile(bool save, const QString& title, const QString& proposed) {
    // Saving asks its own "already exists!" question.
    return ChooseFileToOpenOrSave(save, title, MonitorFileFilter, proposed, this);
}

void TMoni::Savesetup1Click() {
    STOPBClick();
    // The project's name with this file's extension, so that taking the
    // proposal never draws the extension warning.
    const QString proposed = !ProjectFileName.isEmpty()
                                 ? ReplaceFileNameExtension(ProjectFileName, MonitorFileExtension)
                             : !ProjectName.isEmpty() ? ProjectName + MonitorFileExtension
                                                      : MonitorFileDefaultName;
    QString fileName = chooseSetupFile(true, MonitorSaveTitle, proposed);
    if (fileName.isEmpty())
        return;
    const QString extension = FileNameExtension(fileName);
    if (!extension.isEmpty() && extension != MonitorFileExtension)
        ShowMessage(TMsgDlgType::mtWarning, MonitorExtensionText, mbOK);
    fileName = ReplaceFileNameExtension(fileName, MonitorFileExtension);
    if (QFileInfo::exists(fileName) &&
        ShowMessage(TMsgDlgType::mtWarning,
                    fileName + QStringLiteral(" already exists!\rDo you want to replace it?"),
                    mbYesNo) != mrYes)
        return;
    WriteMonitorFile(fileName, MonitorFileContent());
}

void TMoni::Loadsetup1Click() {
    if (OnlineFlag)
        STOPBClick();
    const QString fileName =
        chooseSetupFile(false, MonitorOpenTitle, QStringLiteral("*") + MonitorFileExtension);
    if (fileName.isEmpty())
        return;
    // A file cut short would give the meters part of a setup.
    if (TextFileEndsInsideLine(fileName) &&
        ShowMessage(TMsgDlgType::mtConfirmation, CutFileQuestion, mbYesNo, QString(), mbNo) !=
            mrYes)
        return;
    TMonitorFileReader reader;
    if (!reader.ReadMonitorFile(fileName, 0) || !reader.ReadMonitorFile(fileName, 1))
        return;
    if (reader.SignalsSeen())
        for (int n = 1; n <= MonitorMeterCount; ++n)
            SelectCxComboTag(MonSig[n], MonitorFileSignals[n]);
    if (reader.MeterTypesSeen()) {
        MeterSetupDialogOn = 0;
        for (int n = 1; n <= MonitorMeterCount; ++n) {
            const qint64 type = MonitorFileMeterTypes[n] / Fixed4One;
            // A kind the panel does not have is not taken (nor stored).
            if (type < 0 || type >= MeterTypeCount)
                continue;
            MeterType[n] = static_cast<int>(type);
            MonitorSetup(n);
        }
        MeterSetupDialogOn = 1;
    }
}

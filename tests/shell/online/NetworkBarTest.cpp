// The backup offered after going online, and the "Network" bar.

#include "OnlineFixture.h"

#include "CtrlSel.h"
#include "DeviceState.h"
#include "FileDialogs.h"
#include "FileDrive.h"
#include "NetwScan.h"
#include "NetworkTree.h"
#include "RowTable.h"
#include "ValueAccess.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Scans rows 1 to Count, skipping empty rows, and returns the first row whose PRMADDR equals reg,
// or -1 when none does (e.g. an unknown register).
int RowOfRegister(int reg) {
    const TRowTable table(ParameterTable);
    for (int row = 1; row <= table.Count(); ++row)
        if (table.Row(row) && table.Row(row)->PRMADDR == reg)
            return row;
    return -1;
}

} // namespace

using OnlineCommandsTest = OnlineFixture;

TEST_F(OnlineCommandsTest, BackupOfferWritesTheDeviceValuesToABackupFile) {
    TMainForm& f = createForm();
    ASSERT_NO_FATAL_FAILURE(goOnline());
    // The scan and its transfer fill the tables for device 1 before the device's value is changed.
    ASSERT_TRUE(scandriveprocedure(1));
    ASSERT_TRUE(Transfer_ScanData_to_Table());
    // This is set after the scan, so 123 can only reach the file if the backup reads the device
    // again.
    sim->device(1)->setValue(1003, 123); // RTD 1 alarm temperature
    QTemporaryDir dir;
    QList<TFileDialogRequest> dialogs;
    SetFileDialogHook([&](const TFileDialogRequest& request) {
        dialogs << request;
        return dir.filePath(QStringLiteral("site.txt"));
    });
    // Answers are used in the order asked: Yes to the backup question, No to the project
    // information.
    answers.push(mrYes); // make a backup
    answers.push(mrNo);  // no project information
    f.OnlineCommands->BackupOffer();

    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("Save KX-ZEN60 Program Files"));
    EXPECT_EQ(dialogs[0].fileName, QStringLiteral("BACKUP"));
    EXPECT_EQ(dialogs[0].filter,
              QStringLiteral("KX-ZEN60 Program Files (*.KX-ZEN60B)|*.KX-ZEN60B|"));
    ASSERT_GE(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("Backup Parameters"));
    EXPECT_EQ(answers.shown()[0].text,
              QStringLiteral("Would you like to make a backup copy of the KX-ZEN60 parameters "
                             "before continuing?"));
    // The dialog returned "site.txt"; the program appended ".KX-ZEN60B" to it rather than
    // replacing ".txt".
    const QString written = dir.filePath(QStringLiteral("site.txt.KX-ZEN60B"));
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_EQ(BusyCounter, 0);

    // Read back into fresh tables: the device's value, its firmware.
    const int row = RowOfRegister(1003);
    ASSERT_GT(row, 0);
    // The cell is cleared so that a 123 found after reading can only have come from the file.
    ParameterTable[static_cast<std::size_t>(row)]->Value_Index[TransferColumn] = 0;
    answers.clear();
    // Reading the file back must give device 1's firmware number and the stored value, in the
    // fixed-point form IntToFixed4 makes.
    ASSERT_TRUE(ReadProjectFile(written, TRowTable(ParameterTable), 1));
    EXPECT_EQ(FileFlashNumber, 136);
    EXPECT_EQ(ParameterTable[static_cast<std::size_t>(row)]->Value_Index[TransferColumn],
              IntToFixed4(123));
}

TEST_F(OnlineCommandsTest, BackupDeclinedOrCancelledWritesNothing) {
    TMainForm& f = createForm();
    ASSERT_NO_FATAL_FAILURE(goOnline());
    ASSERT_TRUE(scandriveprocedure(1));
    ASSERT_TRUE(Transfer_ScanData_to_Table());
    int dialogs = 0;
    SetFileDialogHook([&](const TFileDialogRequest&) {
        ++dialogs;
        // An empty path is how the hook answers Cancel.
        return QString(); // Cancel
    });
    answers.push(mrNo);
    sim->clearLog();
    f.OnlineCommands->BackupOffer();
    // After No, neither a file dialog nor any request to the simulator follows.
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(sim->logSize(), 0u) << "no read without a Yes";

    answers.push(mrYes);
    // After Yes, then Cancel in the dialog, exactly one dialog was shown and the link hold is
    // released.
    f.OnlineCommands->BackupOffer();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(BusyCounter, 0);
}

TEST_F(OnlineCommandsTest, ScanNetworkFillsTheNodeTree) {
    sim->addDevice(2, 202);
    // Limiting the scan to two nodes and removing its start delay keeps the scan short. The old
    // timing is put back at the end.
    MaxScanNodes = 2;
    const TNetwScanTiming oldTiming = TNetwScan::Timing;
    TNetwScan::Timing.StartDelay = 0;
    TMainForm& f = createForm();
    ASSERT_NO_FATAL_FAILURE(goOnline());
    // Ok is the default answer, so any message the scan shows is dismissed without a queued
    // answer.
    answers.setDefaultAnswer(mrOk);
    f.Command(QStringLiteral("ScanNetwork"))->trigger();
    const QStringList lines = f.OnlineCommands->NetworkTree().Lines();
    // Tree lines are indented two spaces per level: the root, then node lines, then each node's
    // entries.
    ASSERT_GE(lines.size(), 11) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("KX-ZEN60 Network"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  001 : ")));
    EXPECT_EQ(lines[2], QStringLiteral("    001: Parameters"));
    EXPECT_TRUE(lines.contains(QStringLiteral("    002: Trend Recorder")));
    EXPECT_EQ(NetworkScanned, 1);
    EXPECT_EQ(BusyCounter, 0);
    TNetwScan::Timing = oldTiming;
}

TEST_F(OnlineCommandsTest, GoActsOnTheChosenNode) {
    sim->addDevice(2, 202);
    sim->device(2)->setValue(1003, 77);
    TMainForm& f = createForm();
    ASSERT_NO_FATAL_FAILURE(goOnline());
    TNetworkTree& tree = f.OnlineCommands->NetworkTree();
    tree.ResetTree(QStringLiteral("KX-ZEN60 Network"));
    for (const char* number : {"001", "002"}) {
        const QString n = QString::fromLatin1(number);
        tree.AddNode(n + QStringLiteral(" : KX-ZEN60"),
                     {n + QStringLiteral(": Parameters"), n + QStringLiteral(": Monitor Panel"),
                      n + QStringLiteral(": Trend Recorder"), n + QStringLiteral(": Diagnostics")});
    }
    tree.ExpandRoot();
    QAction* go = f.Command(QStringLiteral("GoNetwork"));

    // Nothing chosen yet, then the root: no device, nothing happens.
    DeviceAddress = 5;
    sim->clearLog();
    go->trigger();
    ASSERT_TRUE(tree.SelectItem(QStringLiteral("KX-ZEN60 Network")));
    EXPECT_EQ(f.Network->currentText(), QStringLiteral("KX-ZEN60 Network"));
    go->trigger();
    EXPECT_EQ(DeviceAddress, 5);
    EXPECT_EQ(sim->logSize(), 0u);
    EXPECT_TRUE(answers.shown().isEmpty());

    // A tool item only chooses the address.
    ASSERT_TRUE(tree.SelectItem(QStringLiteral("001: Trend Recorder")));
    // A tool entry only sets DeviceAddress to 1; the simulator log stays empty.
    go->trigger();
    EXPECT_EQ(DeviceAddress, 1);
    EXPECT_EQ(sim->logSize(), 0u);

    // Parameters: the node's firmware and values become the program's.
    ASSERT_TRUE(tree.SelectItem(QStringLiteral("002: Parameters")));
    EXPECT_EQ(f.Network->currentText(), QStringLiteral("002: Parameters"));
    // Parameters reads node 2: FlashNumber 202 comes from addDevice(2, 202), and register 1003's
    // value 77 lands in the ControlMode column.
    go->trigger();
    EXPECT_EQ(DeviceAddress, 2);
    EXPECT_EQ(FlashNumber, 202);
    const int row = RowOfRegister(1003);
    ASSERT_GT(row, 0);
    EXPECT_EQ(ParameterTable[static_cast<std::size_t>(row)]->Value_Index[ControlMode],
              IntToFixed4(77));
    // Every logged request went to address 2, so nothing was read from device 1.
    for (const auto& entry : sim->log())
        EXPECT_EQ(entry.address, 2);
    EXPECT_EQ(BusyCounter, 0);
}

/*
 * Moves parameter values between the parameter table and the device over ProgramLink, with a
 * progress window and user questions along the way. Each public transfer refuses to start while
 * another is running and holds a TransferScope for its whole length. A write lists the rows to
 * send, groups them into register runs and sends each run after an unlock; registers the user
 * chose to ignore are reported after the final commit. A read fetches runs the same way, checks
 * every value and stores the staged results in TransferColumn only once all runs have come in.
 * TransferAbort is shared by all of them, and CheckBeforeTransmit gates a write on firmware,
 * control mode and model.
 */
#include "ParameterTransfer.h"

#include "CtrlSel.h"
#include "DeviceBuilder.h"
#include "DeviceConversations.h"
#include "Logging.h"
#include "Messages.h"
#include "RegisterConversion.h"
#include "RegisterLink.h"
#include "RowChecks.h"
#include "ServiceAccess.h"
#include "StatusWin.h"
#include "ValueAccess.h"
#include "WuvoShared.h"

#include <QCoreApplication>
#include <QLineEdit>

// Holds EndWait, the wait that follows every finished write and read.
TParameterTransferTiming ParameterTransferTiming;
// At 1 an empty range beeps and explains itself; the whole-table entry points set it to 0 while
// they run and back to 1 afterwards.
quint8 ShowInactiveParameterNotes = 1;

namespace {

const QString ConfirmRangeText = QStringLiteral("Change KX-ZEN60 parameter values?");
const QString ConfirmSingleText = QStringLiteral("Change KX-ZEN60 parameter value?");
const QString NoActiveRowsText = QStringLiteral("This page contains no active parameters.");
const QString NoRunningRowsText = QStringLiteral(
    "This group/page contains no active parameters that can be changed during running.");
const QString SingleNotActiveText = QStringLiteral("This parameter is currently not active.");
const QString SingleRunningText =
    QStringLiteral("This parameter cannot be changed during running.");
const QString MotorRunningText =
    QStringLiteral("Motor is running, proceed transmitting only enabled parameters?");
const QString TransmittingText = QStringLiteral("Transferring data to the KX-ZEN60");
const QString ReceivingText = QStringLiteral("Receiving data from the KX-ZEN60");
const QString LinkLostText = QStringLiteral("Communication has been lost.");
const QString OutOfRangeText = QStringLiteral("Parameter setting out of range");
const QString UnknownSettingText = QStringLiteral("Unknown parameter setting (%1)");
const QString DisabledSettingText = QStringLiteral("Parameter setting disabled");
// The reasons for registers that stayed unreadable or unwritten after the user
// ignored a run's error.
const QString UnreadableText = QStringLiteral("Parameter setting could not be read");
const QString UnwrittenText = QStringLiteral("Parameter setting could not be written");
const QString FirmwareRefusedText =
    QStringLiteral("Firmware Version does not match Firmware Version selected in Program. Use "
                   "KX-ZEN60 setup to change Firmware Version.");
const QString FirmwareProceedText = QStringLiteral(
    "Firmware Version does not match Firmware Version selected in program. Proceed anyway?");
const QString ControlModeProceedText =
    QStringLiteral("Control mode does not match control mode selected in program. Proceed anyway?");
const QString ModelMismatchText =
    QStringLiteral("The KX-ZEN60 model connected does not match the model selected in "
                   "program.\rTransmit non-KVA dependent parameters only?");
const QString ModelDependentText = QStringLiteral(
    "Please take into account that certain parameters (e.g. motor related parameters are "
    "KX-ZEN60 dependent.\rOnce the KX-ZEN60 has been programmed, download and save the "
    "parameters to a file.\r\rContinue?");

// Sent before all other rows of a whole-table write, in this order: the rows
// other rows' ranges depend on.
constexpr TDependencyIndex LeadingItems[] = {deiCtValue, deiFrameRating, deiNumberOfTurnsThroughCt,
                                             deiServiceFactor, deiTemperatureUnits};

// Counts the transfers in progress; TransferRunning reports it, and refuseNested keeps it at one
// or less, because only this file can create a TransferScope.
int g_transfers = 0;

// Marks a transfer as running and keeps the heartbeat away meanwhile.
class TransferScope {
public:
    // Members are built before this body runs, so the busy hold is in place before the count rises
    // and is released only after the count falls in the destructor.
    TransferScope() { ++g_transfers; }
    ~TransferScope() { --g_transfers; }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;

private:
    const TBusyHold m_busy;
};

// Returns true, with a log line, when a transfer is already running; callers test it before
// creating their scope, so a nested call returns false and leaves the device alone.
bool refuseNested(const char* routine) {
    if (!TransferRunning())
        return false;
    qCDebug(lcLink) << routine << "refused: a transfer is running";
    return true;
}

quint8 currentAddress() {
    return static_cast<quint8>(DeviceAddress);
}

bool motorRunning() {
    bool running = false;
    // A failed query counts as a stopped motor, so the rows listed are then those for a stopped
    // motor.
    return GetMotorRunning(running) && running;
}

// ---------------------------------------------------------------- progress window

void showProgress(std::size_t steps, const QString& text) {
    // Without a status window only ShowStatusWindow is called; the bar's maximum is the row count,
    // and setProgress moves it forward by rows done.
    if (StatusWin) {
        StatusWin->SetStatusMinMax(static_cast<quint16>(steps));
        StatusWin->SetBar(0);
        StatusWin->SetInfo(text);
    }
    ShowStatusWindow();
}

void setProgress(std::size_t done) {
    if (StatusWin)
        StatusWin->SetBar(static_cast<quint16>(done));
}

// The link went away: the window goes, waiting messages are handled, then the
// user is told.
void reportLinkLost(bool showMessage) {
    HideStatusWindow();
    QCoreApplication::processEvents();
    // Reads pass false below message level 2, so a lost link then goes unreported.
    if (showMessage)
        ShowMessage(TMsgDlgType::mtInformation, LinkLostText);
}

bool validRange(const TParameterTable& Table, int FirstRow, int LastRow) {
    const TRowTable table(Table);
    // A reversed range such as 5..3 fails, and a single row such as 7..7 passes.
    return ValidParameterIndex(table, FirstRow) && ValidParameterIndex(table, LastRow) &&
           FirstRow <= LastRow;
}

void reportSkipped(const TParameterTable& Table, int row, const QString& reason) {
    // A row without a record is still reported, with an empty title.
    const PRM_REC* rec = TRowTable(Table).Row(row);
    ShowMessage(TMsgDlgType::mtWarning, SkippedParameterText(reason, rec ? rec->Title : QString()),
                mbOK);
}

// ---------------------------------------------------------------- writes

// Writes the runs; rows whose registers stayed unwritten after an ignored error
// are added to unwritten. False when the transfer is to end.
bool writeRuns(const TParameterTable& Table, const std::vector<TTransferRun>& runs, int Column,
               std::vector<int>& unwritten) {
    const TRowTable table(Table);
    std::size_t done = 0;
    for (const TTransferRun& run : runs) {
        QList<quint16> values;
        // One value for each row, in the run's order, converted by ParameterValueForDevice from
        // Column.
        for (int row : run.Rows)
            values.append(ParameterValueForDevice(table, row, Column));
        QList<int> failed;
        const bool written =
            WriteParameterRun(currentAddress(), run.FirstRegister, values, &failed);
        // Checked after every run, whether written or not; the lost-link note goes out once and
        // the transfer ends.
        if (!OnlineFlag) {
            reportLinkLost(true);
            return false;
        }
        // Registers the user let go after an error are reported at the end;
        // anything else that failed ends the transfer.
        if (!written && (failed.isEmpty() || TransferAbort)) {
            HideStatusWindow();
            return false;
        }
        // failed holds positions within the run: for rows 40, 41 and 42 with failed {1}, row 41 is
        // recorded.
        for (int k : failed)
            unwritten.push_back(run.Rows[static_cast<std::size_t>(k)]);
        // Progress counts rows, not runs, to match the maximum given to showProgress.
        done += run.Rows.size();
        setProgress(done);
    }
    return true;
}

// The end of a write that reached its last run.
bool finishWrite(const TParameterTable& Table, const std::vector<int>& unwritten) {
    // The commit goes out even when some rows stayed unwritten; those rows are reported only after
    // the window is gone, and any one of them makes the result false.
    CommitParameters(currentAddress());
    WaitMilliseconds(ParameterTransferTiming.EndWait);
    HideStatusWindow();
    for (int row : unwritten)
        reportSkipped(Table, row, UnwrittenText);
    return unwritten.empty();
}

bool transmitRange(const TParameterTable& Table, const TParameterGroupFilter& Groups, int FirstRow,
                   int LastRow, int Column, bool ExcludeKvaTotal, bool ExcludeKvaVoltage,
                   bool NoConfirmation) {
    // An invalid range returns false before any question is asked.
    if (!validRange(Table, FirstRow, LastRow))
        return false;
    // NoConfirmation skips the question even when OptionConfirmTransmit is on;
    // TransmitAllParameters uses it so that it asks only once.
    if (OptionConfirmTransmit && !NoConfirmation &&
        ShowMessage(TMsgDlgType::mtWarning, ConfirmRangeText, mbYes | mbCancel) != mrYes)
        return false;
    // Read once per range; it decides both which rows are listed and which note an empty list
    // gets.
    const bool running = motorRunning();
    const TTransferListing listing{TTransferDirection::Write, Column, running, ExcludeKvaTotal,
                                   ExcludeKvaVoltage};
    const std::vector<int> rows = ListTransferRows(Table, Groups, FirstRow, LastRow, listing);
    if (rows.empty()) {
        if (ShowInactiveParameterNotes) {
            Beep();
            ShowMessage(TMsgDlgType::mtWarning, running ? NoRunningRowsText : NoActiveRowsText);
        }
        // Having nothing to send is not a failure.
        return true;
    }
    showProgress(rows.size(), TransmittingText);
    std::vector<int> unwritten;
    // On failure writeRuns has already hidden the window or reported the lost link.
    if (!writeRuns(Table, BuildTransferRuns(Table, rows), Column, unwritten))
        return false;
    qCDebug(lcLink) << "Transmitted parameters to KX-ZEN60";
    return finishWrite(Table, unwritten);
}

// ---------------------------------------------------------------- reads

// A value checked and waiting to go into the transfer column.
struct StagedValue {
    int row = 0;
    Fixed4 value = 0;
};

bool receiveRange(const TParameterTable& Table, const TParameterGroupFilter& Groups, int FirstRow,
                  int LastRow, int Column, int MessageLevel) {
    if (!validRange(Table, FirstRow, LastRow))
        return false;
    const TRowTable table(Table);
    // Level 0 shows nothing, level 1 adds the progress window, and level 2 also adds the notes,
    // the skipped-row messages and the lost-link message.
    const bool messages = MessageLevel >= 2;
    // Rows for a read are listed as for a stopped motor, with no KVA rows excluded.
    const std::vector<int> rows = ListTransferRows(
        Table, Groups, FirstRow, LastRow, {TTransferDirection::Read, Column, false, false, false});
    if (rows.empty()) {
        if (ShowInactiveParameterNotes && messages)
            ShowMessage(TMsgDlgType::mtWarning, NoActiveRowsText);
        return true;
    }
    if (MessageLevel >= 1)
        showProgress(rows.size(), ReceivingText);

    std::vector<StagedValue> staged;
    staged.reserve(rows.size());
    std::size_t done = 0;
    for (const TTransferRun& run : BuildTransferRuns(Table, rows)) {
        // Checked before each run, so an abort during one run ends the read at the next, and
        // nothing staged is stored.
        if (TransferAbort) {
            HideStatusWindow();
            return false;
        }
        QList<quint16> values;
        // Filled beforehand with the present values from the ControlMode column, one for each row
        // of the run.
        for (int row : run.Rows)
            values.append(ParameterValueForDevice(table, row, ControlMode));
        bool ignored = false;
        QList<int> failed;
        // Without ProgramLink the read counts as failed and not as ignored.
        const bool read = ProgramLink && ProgramLink->ReadHoldingRegisters(
                                             currentAddress(), run.FirstRegister, values, ignored,
                                             wmoAllowIgnoreError, &TransferAbort, &failed);
        if (!read) {
            // Whatever run it happens on, a lost link ends the read: values
            // of earlier runs are not to be taken as a complete read.
            if (!OnlineFlag) {
                reportLinkLost(messages);
                // TransferAbort stays set after a failed read; ReceiveParameters and
                // TransmitAllParameters clear it at their start, but the range entry points do
                // not.
                TransferAbort = true;
                return false;
            }
            if (!ignored || TransferAbort) {
                HideStatusWindow();
                TransferAbort = true;
                return false;
            }
            // An ignored error keeps the run, and its failed rows are handled one by one below.
            const PRM_REC* first = table.Row(run.Rows.front());
            qCDebug(lcLink) << "Parameter receive error:" << (first ? first->Title : QString())
                            << "ignored.";
        }
        for (std::size_t k = 0; k < run.Rows.size(); ++k) {
            const int row = run.Rows[k];
            // The service access code is read with its neighbours but never
            // kept where a view could show it.
            if (IsServiceAccessRow(row))
                continue;
            Fixed4 value = 0;
            QString reason;
            // An unreadable row keeps its present value and is reported as unreadable.
            if (failed.contains(static_cast<int>(k))) {
                value = ParameterRawValue(table, row, ControlMode, false);
                reason = UnreadableText;
            } else {
                reason = CheckReceivedValue(Table, row, Column, values[static_cast<qsizetype>(k)],
                                            value);
            }
            // Every listed row except the service access row is staged, a rejected one with its
            // present value.
            staged.push_back({row, value});
            if (!reason.isEmpty() && messages)
                reportSkipped(Table, row, reason);
        }
        done += run.Rows.size();
        setProgress(done);
    }
    WaitMilliseconds(ParameterTransferTiming.EndWait);
    HideStatusWindow();
    // Values are stored only here, after the last run, so a read that ends early leaves
    // TransferColumn as it was.
    for (const StagedValue& s : staged)
        StoreParameterValue(table, s.row, TransferColumn, false, s.value);
    qCDebug(lcLink) << "Received parameters from KX-ZEN60";
    return true;
}

} // namespace

bool TransferRunning() {
    return g_transfers > 0;
}

// ---------------------------------------------------------------- writes

bool WriteParameterRun(quint8 Address, quint16 FirstRegister, const QList<quint16>& Values,
                       QList<int>* Unwritten) {
    // Cleared first so that an early return leaves no positions from an earlier run.
    if (Unwritten)
        Unwritten->clear();
    // After an abort not even the unlock goes out.
    if (TransferAbort || !ProgramLink || !UnlockDevice())
        return false;
    bool ignored = false;
    QList<int> failed;
    const bool written = ProgramLink->WriteMultipleRegisters(
        Address, FirstRegister, Values, ignored, wmoAllowIgnoreError, &TransferAbort, &failed);
    // Positions are passed on only when the user chose to ignore the error; a full success leaves
    // the list empty.
    if (!written && ignored && Unwritten)
        *Unwritten = failed;
    return written;
}

bool TransmitParameterRange(const TParameterTable& Table, const TParameterGroupFilter& Groups,
                            int FirstRow, int LastRow, int Column, bool ExcludeKvaTotal,
                            bool ExcludeKvaVoltage, bool NoConfirmation) {
    if (refuseNested("TransmitParameterRange"))
        return false;
    // The scope lasts for the whole range, questions included.
    const TransferScope scope;
    return transmitRange(Table, Groups, FirstRow, LastRow, Column, ExcludeKvaTotal,
                         ExcludeKvaVoltage, NoConfirmation);
}

bool TransmitSingleParameter(const TParameterTable& Table, quint16 Row, int Column) {
    if (refuseNested("TransmitSingleParameter"))
        return false;
    const TransferScope scope;
    if (OptionConfirmTransmit &&
        ShowMessage(TMsgDlgType::mtWarning, ConfirmSingleText, mbYes | mbCancel) != mrYes)
        return false;
    const bool running = motorRunning();
    const TTransferListing listing{TTransferDirection::Write, Column, running, false, false};
    const TRowTable table(Table);
    std::vector<int> rows;
    // ItemRows gives the rows that make up the item at Row; each one must pass the same listing
    // test as in a range write.
    for (int row : ItemRows(table, Row))
        if (TransferRowListed(Table, row, listing))
            rows.push_back(row);
    if (rows.empty()) {
        if (ShowInactiveParameterNotes) {
            Beep();
            ShowMessage(TMsgDlgType::mtWarning, running ? SingleRunningText : SingleNotActiveText);
        }
        return true;
    }
    showProgress(rows.size(), TransmittingText);
    // An item's rows follow each other, so this is one request; should a row
    // of it be left out, its register is skipped rather than overwritten by
    // the next row's value.
    std::vector<int> unwritten;
    if (!writeRuns(Table, BuildTransferRuns(Table, rows), Column, unwritten))
        return false;
    if (const PRM_REC* rec = table.Row(Row))
        qCDebug(lcLink) << "Transmitted single parameter no:" << rec->PRMADDR << rec->Title;
    return finishWrite(Table, unwritten);
}

bool TransmitAllParameters(const TParameterTable& Table, quint8 Column, quint16 Mode) {
    if (refuseNested("TransmitAllParameters"))
        return false;
    const TransferScope scope;
    // Notes are off so that leading single rows which list nothing pass without a beep.
    ShowInactiveParameterNotes = 0;
    // Cleared so that an abort left from an earlier transfer does not stop the first run.
    TransferAbort = false;
    bool proceed = true;
    // Answering No stops the write except in modes 3 and 6, which still go on; answering Yes, or a
    // stopped motor, lets it proceed.
    if (motorRunning() &&
        ShowMessage(TMsgDlgType::mtConfirmation, MotorRunningText, mbYesNo) == mrNo)
        proceed = Mode == 3 || Mode == 6;
    // Mode 4 sets ExcludeKvaTotal and mode 5 sets ExcludeKvaVoltage, for every range below.
    const bool excludeKvaTotal = Mode == 4;
    const bool excludeKvaVoltage = Mode == 5;
    const TParameterGroupFilter all = TParameterGroupFilter::All();
    bool ok = proceed;
    // Leading rows go one at a time in LeadingItems order; the first failure skips the remaining
    // leading rows and the full write.
    for (TDependencyIndex item : LeadingItems) {
        if (!ok)
            break;
        const int row = DependencyRow(item);
        // An item whose row is not a valid index is passed over; only deiCtValue may ask for
        // confirmation, so the whole write asks at most once.
        if (ValidParameterIndex(TRowTable(Table), row))
            ok = transmitRange(Table, all, row, row, Column, excludeKvaTotal, excludeKvaVoltage,
                               item != deiCtValue);
    }
    // The full table, 1..ParameterCount, follows without a question.
    if (ok)
        ok = transmitRange(Table, all, 1, ParameterCount, Column, excludeKvaTotal,
                           excludeKvaVoltage, true);
    // Runs whatever the outcome, so the window is hidden and the notes are switched back on.
    HideStatusWindow();
    ShowInactiveParameterNotes = 1;
    return ok;
}

// ---------------------------------------------------------------- reads

bool ReceiveParameterRange(const TParameterTable& Table, const TParameterGroupFilter& Groups,
                           int FirstRow, int LastRow, int Column, int MessageLevel) {
    if (refuseNested("ReceiveParameterRange"))
        return false;
    const TransferScope scope;
    return receiveRange(Table, Groups, FirstRow, LastRow, Column, MessageLevel);
}

bool ReceiveParameters(const TParameterTable& Table, quint8 Column) {
    if (refuseNested("ReceiveParameters"))
        return false;
    const TransferScope scope;
    ShowInactiveParameterNotes = 0;
    TransferAbort = false;
    // Message level 2 brings progress and skipped-row messages; the empty-range note stays muted
    // by the flag.
    const bool ok = receiveRange(Table, TParameterGroupFilter::All(), 1, ParameterCount, Column, 2);
    ShowInactiveParameterNotes = 1;
    HideStatusWindow();
    return ok;
}

QString CheckReceivedValue(const TParameterTable& Table, int Row, int Column, quint16 Register,
                           Fixed4& Value) {
    const TRowTable table(Table);
    PRM_REC* rec = table.Row(Row);
    // Zero and an empty reason come back for a row without a record.
    Value = 0;
    if (!rec)
        return QString();
    // This is the value kept in place of a rejected one.
    const Fixed4 present = ParameterRawValue(table, Row, ControlMode, false);
    // The register's stored form, worked out by the conversion in the transfer
    // column, which then gets its value back: the read takes nothing over
    // before it has come to its end.
    const Fixed4 keptValue = rec->Value_Index[TransferColumn];
    const bool keptRefresh = rec->Refresh_Prm;
    SetParameterFromDevice(table, Row, TransferColumn, Register);
    const Fixed4 v = rec->Value_Index[TransferColumn];
    rec->Value_Index[TransferColumn] = keptValue;
    rec->Refresh_Prm = keptRefresh;

    QString reason;
    if (IsNumericParameter(table, Row)) {
        // The range check runs only when OptionCheckLimitsOnRead is set; a parameter that is
        // neither numeric nor a value list gets no check.
        if (OptionCheckLimitsOnRead && !ValueInRange(table, Row, Column, v))
            reason = OutOfRangeText;
    } else if (IsValueListParameter(table, Row)) {
        // A value not found in the list gives -1, and the message names the value's whole part.
        const int position = ValueListPosition(rec->ValueSTR, v);
        if (position < 0)
            reason = UnknownSettingText.arg(v / Fixed4One);
        else if (!ItemEnabledInMode(rec->ValueSTR.Items[static_cast<std::size_t>(position)],
                                    Column))
            reason = DisabledSettingText;
    }
    // A rejected value falls back to the present one, so the staged value is either accepted or
    // unchanged.
    Value = reason.isEmpty() ? v : present;
    return reason;
}

QString SkippedParameterText(const QString& Reason, const QString& Title) {
    // The '\r' puts the reason and title and the closing line on separate lines, as in the other
    // messages.
    return QStringLiteral("%1 for %2\rParameter skipped.").arg(Reason, Title);
}

void ApplyReceivedParameters() {
    const TRowTable table(ParameterTable);
    for (int row = 1; row <= ParameterCount; ++row) {
        // Only rows active in ControlMode, other than the service access row, are copied;
        // UpdateModelLimits runs once after the loop.
        if (IsParameterActive(table, row, ControlMode, 0) && !IsServiceAccessRow(row))
            CopyParameterRawValue(table, row, TransferColumn, ControlMode, true);
    }
    UpdateModelLimits();
}

// ---------------------------------------------------------------- before a write

bool CheckBeforeTransmit(int Mode) {
    if (refuseNested("CheckBeforeTransmit"))
        return false;
    // As the communication setup would on being shown and accepted, without
    // showing it.
    if (!OnlineFlag && ProgramLink)
        ProgramLink->OpenFromStoredSettings();
    // A failed scandriveprocedure ends the check with false.
    if (!scandriveprocedure(1))
        return false;
    // OptionStandardSoftware skips the firmware comparison altogether.
    if (!OptionStandardSoftware && DeviceFirmwareNumber != FlashNumber) {
        // Numbers outside 0..200, or not above FlashNumber, are refused, and only a newer number
        // may go on after a question; with FlashNumber 136, 130 is refused and 140 asks.
        if (DeviceFirmwareNumber < 0 || DeviceFirmwareNumber > 200 ||
            DeviceFirmwareNumber <= FlashNumber) {
            ShowMessage(TMsgDlgType::mtWarning, FirmwareRefusedText);
            return false;
        }
        if (ShowMessage(TMsgDlgType::mtWarning, FirmwareProceedText, mbYesNo) != mrYes)
            return false;
    }
    // The control mode is compared only in mode 1.
    if (Mode == 1 && DeviceControlMode != ControlMode &&
        ShowMessage(TMsgDlgType::mtWarning, ControlModeProceedText, mbYesNo) != mrYes)
        return false;
    // A ModelNumber of zero or below skips the model comparison.
    if (ModelNumber > 0 && ModelNumber != DeviceModelNumber) {
        // Abort on the first question ends it; the second one's answer decides.
        if (ShowMessage(TMsgDlgType::mtConfirmation, ModelMismatchText, mbYes | mbAbort) != mrYes)
            return false;
        return ShowMessage(TMsgDlgType::mtWarning, ModelDependentText, mbYes | mbAbort) == mrYes;
    }
    return true;
}

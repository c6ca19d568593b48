/*
 * Builds the long-term trending group of the Setup page and ties its controls to the long-term
 * rules. Each date or option handler reads both dates, lets a LongTerm routine adjust them, and
 * writes them back through setDates under a guard flag, so the edits' change handlers do not run
 * again on that write-back. The settings are kept in the registry under OscSettingsPath, section
 * "Osc". For a recording, TakeRunWindow fixes the start and stop window and the enable state,
 * which OutsideRunWindow later uses. ApplyToRecording sets up the writer and the first file name.
 */
#include "LongTermPanel.h"
#include "FileDialogs.h"

#include "CustomRegistry.h"
#include "DeviceState.h"
#include "LongTerm.h"
#include "Messages.h"
#include "TrendFileWriter.h"
#include "TrendRun.h"
#include "TrendTime.h"
#include "WuvoUiHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString OscSettingsPath = QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\OSC\\SETTINGS");
const QString OscSection = QStringLiteral("Osc");
// The filter is written in "description|pattern|" form for ChooseFileName.
const QString FileFilter =
    QStringLiteral("KX-ZEN60 Trend Recorder Files (*.KX-ZEN60O)|*.KX-ZEN60O|");
// This date marks "no date". It is also the edit's minimum, where Qt shows the special value text,
// so an empty edit looks blank.
const QDateTime EmptyDate(QDate(100, 1, 1), QTime(0, 0));

} // namespace

// ---------------------------------------------------------------- date edit

LongTermDateEdit::LongTermDateEdit(QWidget* parent) : QDateTimeEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    setMinimumDateTime(EmptyDate);
    setSpecialValueText(QStringLiteral(" "));
    setDateTime(EmptyDate);
    setMinimumWidth(190);
}

std::optional<QDateTime> LongTermDateEdit::Value() const {
    const QDateTime value = dateTime();
    // Any value at or before the marker counts as no date.
    if (value <= EmptyDate)
        return std::nullopt;
    return value;
}

void LongTermDateEdit::SetValue(const std::optional<QDateTime>& value) {
    setDateTime(value ? *value : EmptyDate);
}

void LongTermDateEdit::keyPressEvent(QKeyEvent* event) {
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    // Delete or Backspace clears the edit to no date when it is already empty or its whole text is
    // selected; otherwise the key edits the current section as usual.
    if (erase && (!Value() || lineEdit()->selectedText() == lineEdit()->text())) {
        SetValue(std::nullopt);
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------- panel

TrendLongTermPanel::TrendLongTermPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Long-term trending"), parent) {
    setObjectName(QStringLiteral("pnlLongTerm"));
    auto* layout = new QGridLayout(this);

    chkLongTerm = new QCheckBox(QStringLiteral("Enable long-term trending"), this);
    chkLongTerm->setObjectName(QStringLiteral("chkLongTerm"));
    layout->addWidget(chkLongTerm, 0, 0, 1, 3);

    layout->addWidget(new QLabel(QStringLiteral("Create next trend file when:"), this), 1, 0);
    cboLongTermFreq = new QComboBox(this);
    cboLongTermFreq->setObjectName(QStringLiteral("cboLongTermFreq"));
    // Each item's tag is its index into LongTermFrequencyValues.
    for (int i = 0; i < LongTermIntervalCount; ++i)
        AddComboItem(
            cboLongTermFreq,
            QString::fromLatin1(LongTermFrequencyValues[static_cast<std::size_t>(i)].Description),
            i);
    cboLongTermFreq->setCurrentIndex(0);
    layout->addWidget(cboLongTermFreq, 1, 1, 1, 2);

    lblLongTermFile = new QLabel(QStringLiteral("Base file name:"), this);
    lblLongTermFile->setObjectName(QStringLiteral("lblLongTermFile"));
    layout->addWidget(lblLongTermFile, 2, 0);
    lblLongTermFile_Valu = new QLabel(this);
    lblLongTermFile_Valu->setObjectName(QStringLiteral("lblLongTermFile_Valu"));
    lblLongTermFile_Valu->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblLongTermFile_Valu->setFrameShape(QFrame::StyledPanel);
    lblLongTermFile_Valu->setMinimumWidth(260);
    layout->addWidget(lblLongTermFile_Valu, 2, 1);
    btnLongTermFile = new QPushButton(QStringLiteral("..."), this);
    btnLongTermFile->setObjectName(QStringLiteral("btnLongTermFile"));
    btnLongTermFile->setToolTip(QStringLiteral("Select Base File Name"));
    btnLongTermFile->setMaximumWidth(32);
    layout->addWidget(btnLongTermFile, 2, 2);

    lblLongTermNote = new QLabel(
        QStringLiteral("Note: The trend file interval is automatically adjusted when the selected "
                       "interval exceeds the time it takes to fill the internal buffer based on "
                       "selected baud rate, communication delays and the number of signals "
                       "selected."),
        this);
    lblLongTermNote->setObjectName(QStringLiteral("lblLongTermNote"));
    lblLongTermNote->setWordWrap(true);
    layout->addWidget(lblLongTermNote, 3, 0, 1, 3);

    auto* startStop = new QGroupBox(QStringLiteral("Automatic Start / Stop"), this);
    startStop->setObjectName(QStringLiteral("pnlLongTermStatStop"));
    auto* buttons = new QHBoxLayout;
    optLongTermStatStop_Disa = new QRadioButton(QStringLiteral("Disabled"), startStop);
    optLongTermStatStop_Disa->setObjectName(QStringLiteral("optLongTermStatStop_Disa"));
    optLongTermStatStop_Stat = new QRadioButton(QStringLiteral("Automatic Start"), startStop);
    optLongTermStatStop_Stat->setObjectName(QStringLiteral("optLongTermStatStop_Stat"));
    optLongTermStatStop_StatStop =
        new QRadioButton(QStringLiteral("Automatic Start and Stop"), startStop);
    optLongTermStatStop_StatStop->setObjectName(QStringLiteral("optLongTermStatStop_StatStop"));
    optLongTermStatStop_Disa->setChecked(true);
    buttons->addWidget(optLongTermStatStop_Disa);
    buttons->addWidget(optLongTermStatStop_Stat);
    buttons->addWidget(optLongTermStatStop_StatStop);
    buttons->addStretch(1);
    auto* dates = new QHBoxLayout;
    cdeLongTermStat = new LongTermDateEdit(startStop);
    cdeLongTermStat->setObjectName(QStringLiteral("cdeLongTermStat"));
    cdeLongTermStop = new LongTermDateEdit(startStop);
    cdeLongTermStop->setObjectName(QStringLiteral("cdeLongTermStop"));
    dates->addWidget(new QLabel(QStringLiteral("Start:"), startStop));
    dates->addWidget(cdeLongTermStat);
    dates->addSpacing(12);
    dates->addWidget(new QLabel(QStringLiteral("Stop:"), startStop));
    dates->addWidget(cdeLongTermStop);
    dates->addStretch(1);
    auto* box = new QVBoxLayout(startStop);
    box->addLayout(buttons);
    box->addLayout(dates);
    layout->addWidget(startStop, 4, 0, 1, 3);
    layout->setColumnStretch(1, 1);

    connect(btnLongTermFile, &QPushButton::clicked, this,
            &TrendLongTermPanel::btnLongTermFileClick);
    connect(optLongTermStatStop_Disa, &QRadioButton::clicked, this,
            &TrendLongTermPanel::optLongTermStatStop_DisaClick);
    connect(optLongTermStatStop_Stat, &QRadioButton::clicked, this,
            &TrendLongTermPanel::optLongTermStatStop_StatClick);
    // Both automatic options share one handler; which of the two is checked is read later through
    // StartStopChoice.
    connect(optLongTermStatStop_StatStop, &QRadioButton::clicked, this,
            &TrendLongTermPanel::optLongTermStatStop_StatClick);
    connect(cdeLongTermStat, &QDateTimeEdit::dateTimeChanged, this,
            &TrendLongTermPanel::cdeLongTermStatEditValueChanged);
    connect(cdeLongTermStop, &QDateTimeEdit::dateTimeChanged, this,
            &TrendLongTermPanel::cdeLongTermStopEditValueChanged);
}

QDateTime TrendLongTermPanel::currentTime() const {
    // A set now function replaces the system clock for every time the panel asks for.
    return now ? now() : QDateTime::currentDateTime();
}

int TrendLongTermPanel::SelectedIntervalIndex() const {
    const int tag = GetComboSelectedTag(cboLongTermFreq, 0);
    // A tag outside 0..LongTermIntervalCount-1 falls back to the first interval.
    return tag >= 0 && tag < LongTermIntervalCount ? tag : 0;
}

QString TrendLongTermPanel::BaseFileName() const {
    return lblLongTermFile_Valu->text();
}

bool TrendLongTermPanel::LongTermEnabled() const {
    return chkLongTerm->isChecked();
}

void TrendLongTermPanel::btnLongTermFileClick() {
    // The proposed name is the project file, else the project name, else a fixed default.
    QString proposed = ProjectFileName;
    if (proposed.isEmpty())
        proposed = ProjectName;
    if (proposed.isEmpty())
        proposed = QStringLiteral("KX-ZEN60 PROJECT.KX-ZEN60O");
    const QString title = QStringLiteral("Select Base File Name");
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::Kind::Save;
    request.title = title;
    request.filter = FileFilter;
    request.fileName = proposed;
    const QString chosen = ChooseFileName(request, this);
    // An empty result means the dialog was cancelled; the shown name stays as it was.
    if (chosen.isEmpty())
        return;
    // The chosen path is cleaned and turned into a base name by LongTermBaseFileName before it is
    // shown.
    lblLongTermFile_Valu->setText(LongTermBaseFileName(QDir::cleanPath(chosen)));
}

// Only these three controls are switched; the start/stop options and dates keep their state.
void TrendLongTermPanel::SetLongTermControlsEnabled(bool enabled) {
    btnLongTermFile->setEnabled(enabled);
    cboLongTermFreq->setEnabled(enabled);
    chkLongTerm->setEnabled(enabled);
}

void TrendLongTermPanel::LoadSettings() {
    TReg reg;
    reg.SetPath(OscSettingsPath);
    const int frequency = reg.ReadInteger(OscSection, QStringLiteral("LongTermFrequency"), 0);
    // A stored tag that matches no entry leaves nothing selected rather than a wrong interval.
    if (!SelectCxComboTag(cboLongTermFreq, frequency))
        cboLongTermFreq->setCurrentIndex(-1);
    QString file = reg.ReadString(OscSection, QStringLiteral("LongTermFile"), QString());
    // A series whose folder is gone has nowhere to go; a name without a
    // folder would go wherever the program happens to run.
    const QFileInfo info(file);
    // For example, a stored bare "trend.KX-ZEN60O" has no folder, so it is cleared.
    if (!file.isEmpty() && (info.isRelative() || !info.absoluteDir().exists()))
        file.clear();
    lblLongTermFile_Valu->setText(file);
    chkLongTerm->setChecked(reg.ReadBoolean(OscSection, QStringLiteral("LongTerm"), false));
}

void TrendLongTermPanel::SaveSettings() {
    TReg reg;
    reg.SetPath(OscSettingsPath);
    reg.WriteInteger(OscSection, QStringLiteral("LongTermFrequency"),
                     GetComboSelectedTag(cboLongTermFreq, -1));
    reg.WriteString(OscSection, QStringLiteral("LongTermFile"), lblLongTermFile_Valu->text());
    reg.WriteBoolean(OscSection, QStringLiteral("LongTerm"), chkLongTerm->isChecked());
}

LongTermDates TrendLongTermPanel::Dates() const {
    return {cdeLongTermStat->Value(), cdeLongTermStop->Value()};
}

LongTermStartStop TrendLongTermPanel::StartStopChoice() const {
    if (optLongTermStatStop_Stat->isChecked())
        return LongTermStartStop::Start;
    if (optLongTermStatStop_StatStop->isChecked())
        return LongTermStartStop::StartAndStop;
    return LongTermStartStop::Disabled;
}

void TrendLongTermPanel::setDates(const LongTermDates& dates) {
    // The edits' own change handlers stay out of a change made here.
    m_blnSettingDates = true;
    cdeLongTermStat->SetValue(dates.Start);
    cdeLongTermStop->SetValue(dates.Stop);
    m_blnSettingDates = false;
}

void TrendLongTermPanel::optLongTermStatStop_DisaClick() {
    // The read, adjust and write-back pattern here is the same in all four handlers.
    LongTermDates dates = Dates();
    LongTermDisabledClicked(dates);
    setDates(dates);
}

void TrendLongTermPanel::optLongTermStatStop_StatClick() {
    LongTermDates dates = Dates();
    LongTermAutomaticClicked(dates, currentTime());
    setDates(dates);
}

void TrendLongTermPanel::cdeLongTermStatEditValueChanged() {
    if (m_blnSettingDates)
        return;
    LongTermDates dates = Dates();
    LongTermStartEdited(dates);
    setDates(dates);
}

void TrendLongTermPanel::cdeLongTermStopEditValueChanged() {
    if (m_blnSettingDates)
        return;
    LongTermDates dates = Dates();
    LongTermStopEdited(dates);
    setDates(dates);
}

void TrendLongTermPanel::TakeRunWindow(TDateTime& start, TDateTime& stop) {
    // The enable state is captured at this point, so OutsideRunWindow keeps using the state from
    // when the recording started even if the box changes later.
    m_blnRunWindowEnabled = chkLongTerm->isChecked();
    std::tie(start, stop) = LongTermRunWindow(m_blnRunWindowEnabled, StartStopChoice(), Dates());
}

bool TrendLongTermPanel::OutsideRunWindow(TDateTime now, TDateTime start, TDateTime stop) const {
    TrendPassState pass;
    // A fresh pass state is used, so the result depends only on the window and now.
    ApplyLongTermWindow(pass, m_blnRunWindowEnabled, now, start, stop);
    return !pass.Accepted;
}

bool TrendLongTermPanel::RefuseRecording() const {
    // Recording is refused only when long-term trending is on and no file name can be formed from
    // the base name for the current time.
    if (!chkLongTerm->isChecked() || !LongTermFileName(BaseFileName(), currentTime()).isEmpty())
        return false;
    ShowMessage(TMsgDlgType::mtInformation,
                QStringLiteral("Long-term trending needs a base file name: select one with "
                               "\"...\" on the Setup page."),
                mbOK);
    return true;
}

bool TrendLongTermPanel::ApplyToRecording(TrendFileWriter& writer, QString& fileName) const {
    const bool enabled = chkLongTerm->isChecked();
    writer.longTerm = LongTermSetup{enabled, SelectedIntervalIndex(), BaseFileName()};
    // When long-term trending is off, the file interval is 0.
    writer.setFileInterval(enabled ? IntervalOf(SelectedIntervalIndex()) : 0);
    if (!enabled)
        return false;
    // fileName is set only when long-term trending is enabled; otherwise the caller's value is
    // left untouched and false is returned.
    fileName = LongTermFileName(BaseFileName(), currentTime());
    return true;
}

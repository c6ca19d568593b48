#pragma once
// The long-term trending panel of the trend recorder's "Setup" page
// ("pnlLongTerm"): whether a recording is split into a series of time-stamped
// trend files, when the next file starts, the base name of the series, and the
// automatic start/stop window that limits what a run keeps. The settings are
// kept in the recorder's settings (section "Osc"); the start/stop choice is
// not kept.

#include "LongTermDates.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TrendFileWriter;

// A date-and-time edit that may hold no date: its lowest value stands for
// "empty" and shows a blank field; Delete or Backspace with the whole text
// selected empties it.
class LongTermDateEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit LongTermDateEdit(QWidget* parent = nullptr);
    std::optional<QDateTime> Value() const;
    void SetValue(const std::optional<QDateTime>& value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TrendLongTermPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TrendLongTermPanel(QWidget* parent = nullptr);

    // The present time; the real clock when empty.
    std::function<QDateTime()> now;

    // The interval chosen: the selected item's tag when it is 0..14, else 0.
    int SelectedIntervalIndex() const;
    QString BaseFileName() const;
    bool LongTermEnabled() const;
    // "...": asks for the base name; every extension of the chosen name is
    // replaced by ".KX-ZEN60O". Cancel changes nothing.
    void btnLongTermFileClick();
    // Enables or disables the check box, the interval list and "..." together.
    void SetLongTermControlsEnabled(bool enabled);

    void LoadSettings();
    void SaveSettings();

    // The start/stop edits and the choice among the three buttons.
    LongTermDates Dates() const;
    LongTermStartStop StartStopChoice() const;

    // ---------------------------------------------------------------- runs and recordings
    // At Start: the run's start/stop window; it applies during the run only
    // when long-term trending was enabled at Start.
    void TakeRunWindow(TDateTime& start, TDateTime& stop);
    bool OutsideRunWindow(TDateTime now, TDateTime start, TDateTime stop) const;
    // At "Rec. On": long-term trending without a base name has nowhere to put
    // its files; true (after the message) when recording must not start.
    bool RefuseRecording() const;
    // At "Rec. On": hands the long-term settings and the file interval to the
    // writer; with long-term trending the recording file is the first file of
    // the series (true), else the caller's temporary file (false).
    bool ApplyToRecording(TrendFileWriter& writer, QString& fileName) const;

    QCheckBox* chkLongTerm = nullptr;
    QComboBox* cboLongTermFreq = nullptr;
    QLabel* lblLongTermFile = nullptr;
    QLabel* lblLongTermFile_Valu = nullptr;
    QPushButton* btnLongTermFile = nullptr;
    QLabel* lblLongTermNote = nullptr;
    QRadioButton* optLongTermStatStop_Disa = nullptr;
    QRadioButton* optLongTermStatStop_Stat = nullptr;
    QRadioButton* optLongTermStatStop_StatStop = nullptr;
    LongTermDateEdit* cdeLongTermStat = nullptr;
    LongTermDateEdit* cdeLongTermStop = nullptr;

private:
    QDateTime currentTime() const;
    void setDates(const LongTermDates& dates);
    void optLongTermStatStop_DisaClick();
    void optLongTermStatStop_StatClick();
    void cdeLongTermStatEditValueChanged();
    void cdeLongTermStopEditValueChanged();

    bool m_blnSettingDates = false;
    bool m_blnRunWindowEnabled = false;
};

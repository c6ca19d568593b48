/*
 * Reads a trend recording text file line by line, sorting each line by the section that the last
 * bracketed head opened, and filling the shared file globals (model, firmware number, channel
 * signals, scaling, units, info lines) as it goes. A file is read twice: ScanTrendFile counts the
 * records, finds the DATE line and counts midnight wraps, then ReadTrendRecords reads the file
 * again and hands each data line to a callback as a dated record, relying on what the preceding
 * scan found. Head-order rules, line errors and the abort flag end a read with a message, and
 * finish checks that type, firmware and signals were all seen.
 */
#include "TrendFileReader.h"

#include "CtrlSel.h"
#include "FileDrive.h"
#include "Messages.h"
#include "SignalScaling.h"
#include "SignalText.h"
#include "TrendFileWriter.h"
#include "TrendTime.h"

#include <QFileInfo>
#include <cmath>

namespace {

// Window messages are handled at most this often while a file is read; the
// abort flag is still looked at before every line.
constexpr qint64 PumpIntervalMs = 15;
// A data line is looked at from this many characters on.
constexpr int DataLineMinimum = 72;
// Six 12-character fields fill columns 0..71, three characters follow, the time starts at
// TimeColumn 75, and a closing ";" ends the line: 75 + 12 + 1 = 88 with milliseconds, 75 + 8 + 1 =
// 84 without.
constexpr int DataLineWithMilliseconds = 88;
constexpr int DataLineWithSeconds = 84;
// Characters of one "Sn=value;" field and of its value.
constexpr int FieldWidth = 12;
// A field is "Sn=" (3), an 8-character value, then ";" at its last column, 12 in all.
constexpr int ValueWidth = 8;
constexpr int TimeColumn = 75;
// A firmware line of more characters (blanks removed) is refused.
constexpr int FirmwareLineLimit = 6;
// Info lines are cut to this many characters.
constexpr int InfoLineLimit = 200;
// A time of day that runs back by more than this is the next day; smaller
// steps back are clock corrections on the same day.
constexpr qint64 MidnightStepMs = MillisecondsPerDay / 2;

const QString SpecialScalingQuestion =
    QStringLiteral("This trend file contains special scaling, would you like to activate the "
                   "special scaling?");

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// A signal's row by its save identifier (case ignored), or 0.
int signalBySaveId(const QString& name) {
    // Each call walks the whole signal table from row 1; the first matching row wins.
    const TRowTable table(SignalTable);
    for (int row = 1; row <= table.Count(); ++row) {
        const PRM_REC* rec = table.Row(row);
        if (rec && !rec->SaveId.isEmpty() &&
            QString::compare(rec->SaveId, name, Qt::CaseInsensitive) == 0)
            return row;
    }
    return 0;
}

// The save identifier of the signal with that legacy index, or the name.
QString legacyName(const QString& name) {
    // A name that does not read as a whole number gives -1, the loop does not run, and the name
    // comes back unchanged.
    const int legacy = TextToInt(name, -1, nfInvariant);
    const TRowTable table(SignalTable);
    for (int row = 1; legacy >= 0 && row <= table.Count(); ++row) {
        const PRM_REC* rec = table.Row(row);
        if (rec && rec->LegacyIndex == legacy)
            return rec->SaveId;
    }
    return name;
}

// The common form of a file's numbers, "[blanks][-]digits[.digits]" with at
// most four decimals and fourteen digits, read directly; false for any other
// text. Fourteen digits scaled by 10^4 still fit the 64-bit value; longer
// numbers go the general way, which clamps.
constexpr int MaxPlainDigits = 14;

// Example: " -12.5" reads 125 with one decimal, is padded by 10^3 and gives -125000, which is
// -12.5 in four fixed decimals. "12.", ".5", a fifth decimal, trailing blanks or any other
// character give false.
bool readPlainNumber(QStringView text, Fixed4& value) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    const bool negative = i < n && text.at(i) == QLatin1Char('-');
    if (negative)
        ++i;
    qint64 magnitude = 0;
    int digits = 0;
    int decimals = -1;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'.' && decimals < 0 && digits > 0) {
            decimals = 0;
            continue;
        }
        // With four decimals read, any further digit gives false here.
        if (c < u'0' || c > u'9' || digits >= MaxPlainDigits || decimals >= 4)
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        ++digits;
        if (decimals >= 0)
            ++decimals;
    }
    if (digits == 0 || decimals == 0)
        return false;
    // No point counts as zero decimals, so "7" is padded to 70000.
    for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d)
        magnitude *= 10;
    value = negative ? -magnitude : magnitude;
    return true;
}

Fixed4 numberOr0(QStringView text) {
    return TrendNumber(text, 0);
}

// A data line of full length with its closing ";": nothing of it is missing.
bool completeDataLine(const QString& raw) {
    // Only used on the last line of a file that ended without a line break.
    const QString key = TrimText(raw);
    return (key.size() == DataLineWithMilliseconds || key.size() == DataLineWithSeconds) &&
           key.endsWith(QLatin1Char(';'));
}

} // namespace

Fixed4 TrendNumber(QStringView text, Fixed4 fallback) {
    Fixed4 value = 0;
    // Common numbers take the direct read; other text goes to TextToFixed4 with the given
    // fallback, which dataLine uses to tell an unreadable value from a 0.
    if (readPlainNumber(text, value))
        return value;
    return TextToFixed4(text.toString(), nfInvariant, fallback);
}

QDate ParseTrendFileDate(const QString& text) {
    const QString trimmed = TrimText(text);
    if (trimmed.isEmpty())
        return QDate();
    // Tries the locale's short and long formats, then the fixed list in order, stopping at the
    // first that reads; text that fits both day-first and month-first forms takes whichever reads
    // first.
    QDate date = LocaleFormat.toDate(trimmed, QLocale::ShortFormat);
    if (!date.isValid())
        date = LocaleFormat.toDate(trimmed, QLocale::LongFormat);
    static const char* const Formats[] = {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy", "dd/MM/yyyy",
                                          "d/M/yyyy",   "M/d/yyyy",   "d-M-yyyy", "d.M.yy",
                                          "d/M/yy",     "M/d/yy",     "d-M-yy"};
    for (const char* format : Formats) {
        if (date.isValid())
            break;
        date = QDate::fromString(trimmed, QLatin1String(format));
    }
    // Two-digit years read as 19xx; the files are younger than that.
    if (date.isValid() && date.year() < 1970)
        date = date.addYears(100);
    return date;
}

// Clears every per-read state, but not m_scanPass, m_scanFileDate or m_scanDayWraps, which carry
// the scan's results into the second pass.
void TrendFileReader::reset() {
    FileFlashNumber = 0;
    FileInfoLineCount = 0;
    FileReadAborted = false;
    m_section = Section::None;
    m_flashSeen = m_typeSeen = m_signalsSeen = false;
    m_minimumSeen = m_maximumSeen = m_unitsSeen = m_scaleActiveSeen = false;
    m_minimumValues = m_maximumValues = false;
    // Channels the file does not name have no signal, whatever an earlier
    // file gave them.
    TrendChannelSignal.fill(0);
    UnitsRead = ScaleActiveRead = false;
    SpecialScaling.fill(false);
    TrendTimeHasMilliseconds = false;
    FileDate = QDate();
    LineValues.fill(0);
    LineTimeText.clear();
    LineMillisecond = 0;
    m_previousMillisecond = -1;
    m_dayOffset = 0;
}

bool TrendFileReader::ScanTrendFile(const QString& fileName, int& recordCount) {
    m_scanPass = true;
    m_scanFileDate = QDate();
    const bool ok = readFile(fileName, recordCount, nullptr);
    // The wrap count and the DATE line's date are kept for the following ReadTrendRecords even
    // when the read failed.
    m_scanDayWraps = m_dayOffset;
    m_scanFileDate = FileDate;
    return ok;
}

bool TrendFileReader::ReadTrendRecords(const QString& fileName,
                                       const std::function<void(const TrendRecord&)>& take) {
    m_scanPass = false;
    int count = 0;
    // take gets each record in file order while its line is read; the count is not passed back.
    return readFile(fileName, count, &take);
}

void TrendFileReader::pump() {
    if (!hooks.processMessages)
        return;
    // The first call pumps at once, since readFile invalidates the clock; after that at most once
    // per PumpIntervalMs.
    if (m_pumpClock.isValid() && m_pumpClock.elapsed() < PumpIntervalMs)
        return;
    hooks.processMessages();
    m_pumpClock.start();
}

bool TrendFileReader::readFile(const QString& fileName, int& recordCount,
                               const std::function<void(const TrendRecord&)>* take) {
    reset();
    recordCount = 0;
    m_pumpClock.invalidate();
    // Closes the shared file on each return after a successful open.
    struct Closer {
        ~Closer() { CloseTextFile(ProjectTextFile); }
    };
    // The shared file refuses while it holds a recording being written.
    if (!OpenTextFileForRead(fileName, ProjectTextFile)) {
        // No refusal text means the open failed for another reason, which gets the general file
        // error.
        if (ProjectTextFile.refusal().isEmpty())
            CheckTrendFileIo(1);
        else
            ShowMessage(TMsgDlgType::mtWarning, ProjectTextFile.refusal(), mbOK);
        return false;
    }
    Closer closer;
    // Every record takes the date of the file's DATE line, wherever that line
    // stands (the first pass found it): a record read before it must not take
    // another day. Without a readable DATE line the records take the file's
    // date, moved back by the midnights the first pass counted.
    const QDate fallbackDate = QFileInfo(fileName).lastModified().date().addDays(-m_scanDayWraps);
    // Only the second pass uses the scan's date; there it wins over FileDate.
    const QDate scanDate = m_scanPass ? QDate() : m_scanFileDate;

    const auto failed = [&](const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons) {
        if (hooks.closeLoadingWindow)
            hooks.closeLoadingWindow();
        ShowMessage(kind, text, buttons);
    };

    int n = 0;
    QString raw;
    while (!ProjectTextFile.atEnd()) {
        if (FileReadAborted)
            return false;
        ProjectTextFile.readLine(raw);
        ++n;
        pump();
        // Line numbers count from 1.
        const auto line = [n] { return QStringLiteral(" line : %1!").arg(n); };
        // A recording that ended by a crash, a kill or a full disk may end
        // inside its last record. That record is left out with its line
        // message: OK loads the records before it, Cancel loads nothing.
        if (m_section == Section::Data && ProjectTextFile.atEnd() &&
            ProjectTextFile.endedInsideLine() && !completeDataLine(raw)) {
            // Only the scan pass asks about the cut last line, and only when it has text; the
            // second pass stops there without asking, so OK in the scan carries over to it.
            if (m_scanPass && !TrimText(raw).isEmpty()) {
                if (hooks.closeLoadingWindow)
                    hooks.closeLoadingWindow();
                if (ShowMessage(TMsgDlgType::mtConfirmation,
                                QStringLiteral("Error Trend Recorder data ,") + line(),
                                mbOKCancel) != mrOk)
                    return false;
            }
            break;
        }
        // Data, signal, minimum, maximum, units and scale-active errors end the read at once with
        // an OK/Cancel message, whatever is answered. Firmware, type and order errors set
        // FileReadAborted, so the next round returns false, or finish does when it was the last
        // line.
        switch (ClassifyTrendLine(raw)) {
        case tlcDataRecord:
            ++recordCount;
            if (take) {
                TrendRecord record;
                record.Values = LineValues;
                const QDate day = scanDate.isValid()   ? scanDate
                                  : FileDate.isValid() ? FileDate
                                                       : fallbackDate;
                // m_dayOffset counts the midnights passed so far in this pass and moves the chosen
                // base date on by that many days.
                record.Time = TrendDateTimeOf(day.addDays(m_dayOffset), LineMillisecond);
                (*take)(record);
            }
            break;
        case tlcDataError:
            failed(QStringLiteral("Error Trend Recorder data ,") + line(),
                   TMsgDlgType::mtConfirmation, mbOKCancel);
            return false;
        case tlcSignalError:
            failed(QStringLiteral("Error Trend Recorder signal data ,") + line(),
                   TMsgDlgType::mtConfirmation, mbOKCancel);
            return false;
        case tlcMinimumError:
            failed(QStringLiteral("Error Trend Recorder Minimum Scaling Value") + line(),
                   TMsgDlgType::mtConfirmation, mbOKCancel);
            return false;
        case tlcMaximumError:
            failed(QStringLiteral("Error Trend Recorder Maximum Scaling Value") + line(),
                   TMsgDlgType::mtConfirmation, mbOKCancel);
            return false;
        case tlcUnitsError:
            failed(QStringLiteral("Error Trend Recorder Unit Value") + line(),
                   TMsgDlgType::mtConfirmation, mbOKCancel);
            return false;
        case tlcScaleActiveError:
            failed(QStringLiteral("Error Trend Recorder Active Scaling") + line(),
                   TMsgDlgType::mtConfirmation, mbOKCancel);
            return false;
        case tlcFirmwareError:
            failed(QStringLiteral("FLASH NO. line Error, file transfer aborted!"),
                   TMsgDlgType::mtError, mbOK);
            FileReadAborted = true;
            break;
        case tlcTypeError:
            failed(QStringLiteral("KX-ZEN60 TYPE line Error, file transfer aborted!"),
                   TMsgDlgType::mtError, mbOK);
            FileReadAborted = true;
            break;
        case tlcOrderError:
            if (hooks.closeLoadingWindow)
                hooks.closeLoadingWindow();
            // Each missing earlier section gets its own message, so several may show one after
            // another.
            if (!m_flashSeen)
                ShowMessage(TMsgDlgType::mtError,
                            QStringLiteral("Flash number Information must be set before "
                                           "parameter section!, file transfer aborted!"),
                            mbOK);
            if (!m_typeSeen)
                ShowMessage(TMsgDlgType::mtError,
                            QStringLiteral("KX-ZEN60 TYPE Information must be set before "
                                           "parameter section!, file transfer aborted!"),
                            mbOK);
            // Only the data head needs the signals before it.
            if (m_orderAtData && !m_signalsSeen)
                ShowMessage(TMsgDlgType::mtError,
                            QStringLiteral(" Signal Information must be before osc. data!"), mbOK);
            FileReadAborted = true;
            break;
        default:
            break;
        }
    }
    return finish();
}

bool TrendFileReader::finish() {
    if (!CloseTextFile(ProjectTextFile)) {
        CheckTrendFileIo(1);
        return false;
    }
    // A close failure is checked first, then the missing sections, then the abort flag.
    if (!m_typeSeen || !m_flashSeen || !m_signalsSeen) {
        reportMissing();
        return false;
    }
    // A line error on the last line leaves nothing missing, but the read was
    // aborted all the same.
    if (FileReadAborted)
        return false;
    UnitsRead = m_unitsSeen;
    ScaleActiveRead = m_scaleActiveSeen;
    // Only the scan pass asks about special scaling, and only when some channel's scale-active
    // flag is set; Yes copies the flags of all channels into SpecialScaling.
    if (m_scanPass && m_scaleActiveSeen) {
        bool any = false;
        for (quint8 flag : TrendFileScaleActive)
            any = any || flag != 0;
        if (any &&
            ShowMessage(TMsgDlgType::mtConfirmation, SpecialScalingQuestion, mbYesNo) == mrYes)
            for (int n = 1; n <= TrendChannelCount; ++n)
                SpecialScaling[n] = TrendFileScaleActive[n] != 0;
    }
    return true;
}

void TrendFileReader::reportMissing() {
    if (hooks.closeLoadingWindow)
        hooks.closeLoadingWindow();
    QString text;
    // Only the first missing item is named, checked in the order type, firmware, signals.
    if (!m_typeSeen)
        text = QStringLiteral("KX-ZEN60 TYPE Information Missing!");
    else if (!m_flashSeen)
        text = QStringLiteral("Firmware Version missing!");
    else
        text = QStringLiteral("Signal information missing!");
    ShowMessage(TMsgDlgType::mtError, text, mbOK);
}

TTrendLineCode TrendFileReader::ClassifyTrendLine(const QString& line) {
    const QString trimmed = TrimText(line);
    // Heads, type, firmware, scaling and data are matched upper-cased; signal and unit lines keep
    // their case because their text is stored or looked up as written.
    const QString key = trimmed.toUpper();
    TTrendLineCode code = tlcHead;
    if (head(key, code))
        return code;
    switch (m_section) {
    case Section::None:
    case Section::ControlMode:
        // Lines of control mode, or before any head, are ignored, and so are lines after a refused
        // head.
        return tlcIgnored;
    case Section::FileInfo:
        fileInfoLine(trimmed);
        return tlcIgnored;
    default:
        break;
    }
    if (key.isEmpty())
        return tlcIgnored;
    switch (m_section) {
    case Section::Type: {
        const int model = FindModelByName(key);
        if (model < 0)
            return tlcTypeError;
        FileModelNumber = model;
        m_typeSeen = true;
        return tlcTaken;
    }
    case Section::Flash:
        return firmwareLine(key);
    case Section::Signals:
        return signalLine(trimmed);
    case Section::Minimum:
    case Section::Maximum:
    case Section::ScaleActive:
        return itemLine(key, m_section);
    case Section::Units:
        return itemLine(trimmed, m_section);
    case Section::Data:
        if (key.size() < DataLineMinimum)
            return tlcIgnored;
        return dataLine(key) ? tlcDataRecord : tlcDataError;
    case Section::Info:
        if (FileInfoLineCount >= ProjectInfoLines)
            return tlcIgnored;
        // The untrimmed line is stored, cut to InfoLineLimit; lines beyond ProjectInfoLines are
        // ignored.
        ProjectInfo[static_cast<std::size_t>(FileInfoLineCount++)].LINE = line.left(InfoLineLimit);
        return tlcTaken;
    default:
        return tlcIgnored;
    }
}

bool TrendFileReader::head(const QString& key, TTrendLineCode& code) {
    // A line starting with "[" that matches no head is handled as an ordinary line of the current
    // section.
    if (!key.startsWith(QLatin1Char('[')))
        return false;
    static const struct {
        const char* text;
        Section section;
    } Heads[] = {
        {"[CONTROL MODE]", Section::ControlMode},
        {"[KX-ZEN60 TYPE]", Section::Type},
        {"[TREND RECORDER MIN VALUES]", Section::Minimum},
        {"[TREND RECORDER MIN SCALING]", Section::Minimum},
        {"[TREND RECORDER MAX VALUES]", Section::Maximum},
        {"[TREND RECORDER MAX SCALING]", Section::Maximum},
        {"[TREND RECORDER SCALE ACTIVE]", Section::ScaleActive},
        {"[TREND RECORDER UNITS]", Section::Units},
        {"[TREND RECORDER SIGNALS KX-ZEN60]", Section::Signals},
        {"[TREND RECORDER DATA]", Section::Data},
        {"[FLASH NO.]", Section::Flash},
        {"[FILE INFO]", Section::FileInfo},
        {"[INFO]", Section::Info},
    };
    for (const auto& h : Heads) {
        if (key != QLatin1String(h.text))
            continue;
        // The section is None first, so after a refused head the following lines are ignored until
        // the next head.
        m_section = Section::None;
        code = tlcHead;
        // A "VALUES" head makes itemLine take the signal table's range for minimum or maximum; a
        // "SCALING" head takes the file's numbers.
        const bool values = key.contains(QLatin1String("VALUES"));
        switch (h.section) {
        case Section::Minimum:
            m_minimumValues = values;
            break;
        case Section::Maximum:
            m_maximumValues = values;
            break;
        case Section::Signals:
            if (!m_flashSeen || !m_typeSeen) {
                m_orderAtData = false;
                code = tlcOrderError;
                return true;
            }
            break;
        case Section::Data:
            if (!m_flashSeen || !m_typeSeen || !m_signalsSeen) {
                m_orderAtData = true;
                code = tlcOrderError;
                return true;
            }
            break;
        default:
            break;
        }
        m_section = h.section;
        return true;
    }
    return false;
}

void TrendFileReader::fileInfoLine(const QString& trimmed) {
    // "DATE       : <date>"
    if (!trimmed.startsWith(QLatin1String("DATE"), Qt::CaseInsensitive))
        return;
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    // Only "DATE" itself before the colon counts, so "DATES : ..." is skipped; a later valid DATE
    // line replaces an earlier one.
    if (colon < 0 ||
        TrimText(trimmed.left(colon)).compare(QLatin1String("DATE"), Qt::CaseInsensitive) != 0)
        return;
    // A DATE line that does not read leaves a date already read as it is.
    if (const QDate date = ParseTrendFileDate(trimmed.mid(colon + 1)); date.isValid())
        FileDate = date;
}

TTrendLineCode TrendFileReader::firmwareLine(const QString& key) {
    QString digits = key;
    digits.remove(QLatin1Char(' '));
    if (digits.isEmpty())
        return tlcIgnored;
    // A line that is no number, or a number beyond 16 bits, names no firmware.
    bool ok = digits.size() <= FirmwareLineLimit;
    for (QChar c : digits)
        ok = ok && IsAsciiDigit(c);
    const int number = ok ? digits.toInt() : -1;
    if (!ok || number > 65535)
        return tlcFirmwareError;
    FileFlashNumber = static_cast<quint16>(number);
    m_flashSeen = true;
    return tlcTaken;
}

TTrendLineCode TrendFileReader::signalLine(const QString& trimmed) {
    QStringList parts;
    // Items are "Sn=name" parts split at ";", in any order; a channel whose name matches no signal
    // keeps the 0 that reset gave it.
    for (const QString& part : trimmed.split(QLatin1Char(';'))) {
        const QString p = TrimText(part);
        if (!p.isEmpty())
            parts << p;
    }
    if (parts.isEmpty())
        return tlcSignalError;
    for (const QString& part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            return tlcSignalError;
        QString channelText = TrimText(part.left(eq));
        QString name = TrimText(part.mid(eq + 1));
        if (channelText.isEmpty() || name.isEmpty() ||
            channelText.at(0).toUpper() != QLatin1Char('S'))
            return tlcSignalError;
        // Every "S" is removed, case ignored, so "S03" and "s3" both give channel 3.
        channelText.remove(QLatin1Char('S'), Qt::CaseInsensitive);
        const int channel = TextToInt(channelText, -1, nfInvariant);
        if (channel < 1 || channel > TrendChannelCount)
            return tlcSignalError;
        // A short name not starting with a letter, such as "12", is taken as a legacy index and
        // replaced by that signal's save identifier.
        if (name.size() < 3 && !isAsciiLetter(name.at(0)))
            name = legacyName(name);
        const int row = signalBySaveId(name);
        if (row > 0)
            TrendChannelSignal[channel] = row;
    }
    m_signalsSeen = true;
    return tlcTaken;
}

TTrendLineCode TrendFileReader::itemLine(const QString& line, Section section) {
    QString letters;
    int minimumAfter = 0;
    TTrendLineCode fault = tlcIgnored;
    switch (section) {
    case Section::Minimum:
        letters = QStringLiteral("MV");
        minimumAfter = 7;
        fault = tlcMinimumError;
        break;
    case Section::Maximum:
        letters = QStringLiteral("AZ");
        minimumAfter = 7;
        fault = tlcMaximumError;
        break;
    case Section::Units:
        letters = QStringLiteral("U");
        minimumAfter = 3;
        fault = tlcUnitsError;
        break;
    default:
        letters = QStringLiteral("C");
        minimumAfter = 4;
        fault = tlcScaleActiveError;
        break;
    }

    // An item is a letter of the section's set, a digit 1..6, "=" and a value up to ";". The n-th
    // item goes to channel n whatever its digit says; items beyond TrendChannelCount are counted
    // but not stored, and fewer give the fault.
    const qsizetype n = line.size();
    int items = 0;
    bool inItem = false;
    qsizetype itemStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        if (!inItem) {
            // Characters outside the set are skipped between items; in units the line keeps its
            // case, so only an upper-case "U" starts an item.
            if (!letters.contains(c))
                continue;
            // n - 1 - i counts the characters after the letter. Example for minimum: "M1=0.00;"
            // leaves 7 after "M" and starts an item, "M1=0.0;" leaves 6 and is a fault.
            const bool starts = i + 2 < n && line.at(i + 1) >= QLatin1Char('1') &&
                                line.at(i + 1) <= QLatin1Char('6') &&
                                line.at(i + 2) == QLatin1Char('=') && n - 1 - i >= minimumAfter;
            if (!starts)
                return fault;
            inItem = true;
            itemStart = i + 3; // after the letter, its digit and "="
            i += 2;
            continue;
        }
        if (c != QLatin1Char(';'))
            continue;
        inItem = false;
        ++items;
        if (items > TrendChannelCount)
            continue;
        const QString value = line.mid(itemStart, i - itemStart);
        // The items stand in channel order.
        const int channel = items;
        const int signal = TrendChannelSignal[channel];
        switch (section) {
        case Section::Minimum:
            TrendFileMinimum[channel] =
                m_minimumValues ? SignalMinimum(SignalTable, signal) : numberOr0(value);
            break;
        case Section::Maximum:
            TrendFileMaximum[channel] =
                m_maximumValues ? SignalMaximum(SignalTable, signal) : numberOr0(value);
            break;
        case Section::Units:
            // Units come from the signal table when a "VALUES" head was read earlier in the file,
            // else the file's text is taken.
            TrendFileUnits[channel] = m_minimumValues || m_maximumValues
                                          ? SignalUnitText(SignalTable, signal, false)
                                          : value;
            break;
        default: {
            // A scale-active value must read as a number: above 0 gives 1, 0 or less gives 0.
            const long double number = TextToExtended(value, nfInvariant, NAN);
            if (std::isnan(number))
                return fault;
            TrendFileScaleActive[channel] = number > 0 ? 1 : 0;
            break;
        }
        }
    }
    if (items < TrendChannelCount)
        return fault;
    switch (section) {
    case Section::Minimum:
        m_minimumSeen = true;
        break;
    case Section::Maximum:
        m_maximumSeen = true;
        break;
    case Section::Units:
        m_unitsSeen = true;
        break;
    default:
        m_scaleActiveSeen = true;
        break;
    }
    return tlcTaken;
}

bool TrendFileReader::takeTime(QStringView text) {
    qint64 ms = 0;
    bool withMilliseconds = false;
    // A time that does not read leaves LineMillisecond and the day count at the previous record's
    // values.
    if (!ParseTrendTimeText(text, ms, withMilliseconds))
        return false;
    LineTimeText = text.toString();
    if (withMilliseconds)
        TrendTimeHasMilliseconds = true;
    // Only a step back of more than half a day counts as a midnight; the first time of a read
    // (previous -1) never does.
    if (m_previousMillisecond >= 0 && ms < m_previousMillisecond - MidnightStepMs)
        ++m_dayOffset;
    m_previousMillisecond = ms;
    LineMillisecond = ms;
    return true;
}

bool TrendFileReader::dataLine(const QString& key) {
    // The fixed layout: "S", the channel digit, the value field, ";"; the
    // field of channel n starts at column (n - 1) * FieldWidth.
    const auto field = [](int n) { return (n - 1) * FieldWidth; };
    // Checks "S", the channel digit and the closing ";" at 12-column steps; indices up to 71 exist
    // because ClassifyTrendLine only passes lines of DataLineMinimum characters or more.
    bool fixed = true;
    for (int n = 1; n <= TrendChannelCount && fixed; ++n) {
        const int at = field(n);
        fixed = key.at(at) == QLatin1Char('S') && key.at(at + 1) == QChar(u'0' + n) &&
                key.at(at + FieldWidth - 1) == QLatin1Char(';');
    }
    if (fixed) {
        for (int n = 1; n <= TrendChannelCount; ++n)
            LineValues[n] = numberOr0(QStringView(key).mid(field(n) + 3, ValueWidth));
        // A fixed line of another length or without a closing ";" keeps its values but reads no
        // time, so its record takes the previous line's time.
        const bool closed = key.endsWith(QLatin1Char(';'));
        if (closed && key.size() == DataLineWithMilliseconds)
            takeTime(QStringView(key).mid(TimeColumn, 12));
        else if (closed && key.size() == DataLineWithSeconds)
            takeTime(QStringView(key).mid(TimeColumn, 8));
        return true;
    }

    // Widened fields: "S1=value;" ... "S6=value;TM=time;".
    const QList<QStringView> parts = QStringView(key).split(QLatin1Char(';'));
    // Example: "S1=1;S2=2;S3=3;S4=4;S5=5;S6=6;TM=t;" splits into 8 parts, the last one empty after
    // the closing ";".
    if (parts.size() != TrendChannelCount + 2 || !parts.last().isEmpty())
        return false;
    TrendValues values{};
    for (int n = 1; n <= TrendChannelCount; ++n) {
        // Part n - 1 of the line is channel n's item.
        const QStringView part = parts.at(n - 1);
        if (part.size() < 4 || part.at(0) != QLatin1Char('S') || part.at(1) != QChar(u'0' + n) ||
            part.at(2) != QLatin1Char('='))
            return false;
        // A value that does not read is a damaged line here, not a 0.
        constexpr Fixed4 Unreadable = std::numeric_limits<Fixed4>::min();
        const Fixed4 value = TrendNumber(part.mid(3), Unreadable);
        if (value == Unreadable)
            return false;
        values[n] = value;
    }
    const QStringView time = parts.at(TrendChannelCount);
    if (!time.startsWith(QLatin1String("TM=")))
        return false;
    // LineValues changes only once all six values have read, so a damaged widened line leaves the
    // previous values as they were.
    LineValues = values;
    takeTime(time.mid(3));
    return true;
}

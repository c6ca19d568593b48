/*
 * Writes the current settings to a sectioned project text file and reads such a file back. A file
 * opens with a head: [FILE INFO], the model under [KX-ZEN60 TYPE] and the firmware number under
 * [FLASH NO.]. Then come "SaveId=value;" parameter lines and optional name, user and info
 * sections. WriteProjectFile builds each line with ProjectParameterLine; ReadProjectFile runs a
 * ProjectReader, which files each line under the section its last header opened. Both use the
 * shared ProjectTextFile, and FileCloser closes it on every way out.
 */
#include "FileDrive.h"

#include "CtrlSel.h"
#include "DeviceBuilder.h"
#include "DisplayRows.h"
#include "Messages.h"
#include "RowChecks.h"
#include "ServiceAccess.h"
#include "UserInfo.h"
#include "ValueAccess.h"
#include "ValueRanges.h"
#include "ValueText.h"
#include "WuvoShared.h"

#include <QLineEdit>

// The one text file object shared by the writer and the reader; its refusal text tells why an open
// was refused.
TTextFile ProjectTextFile;
// Set by ProjectReader::error and by a Cancel answer, it ends the read loop after the current
// line; read clears it at the start.
bool FileReadAborted = false;

namespace {

// Written as the third line of every file head; the reader passes it over, since lines in the FILE
// INFO section are ignored.
const QString FileTypeLine = QStringLiteral("FILE TYPE  : KX-ZEN60 Series ZOLAN FILE 2.9.0.4");
const QString DateLinePrefix = QStringLiteral("DATE       : ");
// The reader compares headers against the trimmed, upper-cased line, so a header written in lower
// case in a file still opens its section.
const QString FileInfoHeader = QStringLiteral("[FILE INFO]");
const QString TypeHeader = QStringLiteral("[KX-ZEN60 TYPE]");
const QString FlashHeader = QStringLiteral("[FLASH NO.]");
const QString ParametersHeader = QStringLiteral("[PARAMETERS KX-ZEN60]");
const QString ControlModeHeader = QStringLiteral("[CONTROL MODE]");
const QString ProjectNameHeader = QStringLiteral("[PROJECT NAME]");
const QString UserNameHeader = QStringLiteral("[USER NAME]");
const QString InfoHeader = QStringLiteral("[INFO]");

// Widths of the parameter line: the value field ends at character 26 whatever
// the length of the save key, the unit takes 7 characters, a list row's title
// 30.
constexpr int ValueFieldEnd = 25;
constexpr int UnitWidth = 7;
constexpr int ListTitleWidth = 30;
// Only the first characters of a parameter line are looked at.
constexpr int ParameterLineLimit = 30;
// Each info line is cut to this many characters when it is read.
constexpr int InfoLineLimit = 80;
// A firmware line of this many characters (blanks removed) is refused.
constexpr int FirmwareLineLimit = 7;

// The reason the shared file refused to open (a recording holds it), or
// else the caller's own message.
void ShowTextFileRefusal(const QString& otherwise) {
    // A non-empty refusal wins over the caller's text and is shown as a warning.
    if (!ProjectTextFile.refusal().isEmpty())
        ShowMessage(TMsgDlgType::mtWarning, ProjectTextFile.refusal(), mbOK);
    else
        ShowMessage(TMsgDlgType::mtInformation, otherwise, mbOK);
}

TFileDateSource& dateSource() {
    // A function-local static holds the source set by SetFileDateSource; while it is empty,
    // FileDateText uses the current date.
    static TFileDateSource source;
    return source;
}

// Closes the shared file on every way out, an exception included; a file
// being written is then dropped and its target left as it was. Made only once
// the file is open: a refused open must not close the file that holds the
// shared variable (a recording).
struct FileCloser {
    ~FileCloser() {
        ProjectTextFile.cancel();
        ProjectTextFile.close();
    }
};

// ---------------------------------------------------------------- writer

struct ProjectSections {
    QString name;
    QString user;
    QStringList info;
};

// The information the program holds, when it holds any: the twenty lines up
// to the last one that is not empty.
bool heldProjectInformation(ProjectSections& sections) {
    int last = -1;
    for (int i = 0; i < ProjectInfoLines; ++i)
        if (!ProjectInfo[static_cast<std::size_t>(i)].LINE.isEmpty())
            last = i;
    // Returns false only when the name, the user and all twenty info lines are empty; nothing is
    // written into sections then.
    if (ProjectName.isEmpty() && UserName.isEmpty() && last < 0)
        return false;
    sections.name = ProjectName;
    sections.user = UserName;
    sections.info.clear();
    for (int i = 0; i <= last; ++i)
        sections.info << ProjectInfo[static_cast<std::size_t>(i)].LINE;
    return true;
}

// The item text for a value-list setting, with a warning and "Unknown setting" when no enabled
// item matches.
QString settingText(const TRowTable& table, int row, Fixed4 value) {
    const PRM_REC& rec = *table.Row(row);
    // Rounded half to even, so 2.5 matches an item 2. FillParameterInfo rounds half away from zero
    // instead.
    const qint64 rounded = Fixed4ToIntHalfEven(value);
    QString text;
    bool found = false;
    for (const TDescItem& item : rec.ValueSTR.Items) {
        if (rounded != static_cast<qint64>(item.TrValue))
            continue;
        // An item that is disabled in the current control mode warns and beeps but does not end
        // the search; a later enabled item can still match.
        if (!ItemEnabledInMode(item, ControlMode)) {
            Beep();
            ShowMessage(TMsgDlgType::mtWarning,
                        QStringLiteral("Parameter Setting Disabled: ") + rec.PARAMETER_ID +
                            QStringLiteral(", #") + QString::number(row),
                        mbOK);
            continue;
        }
        // A later match overwrites an earlier one, so the last enabled matching item is used.
        text = item.Text;
        found = true;
    }
    if (found)
        return text;
    Beep();
    ShowMessage(TMsgDlgType::mtWarning,
                QStringLiteral("Parameter setting ") + QString::number(rounded) +
                    QStringLiteral(" not found for ") + rec.Title,
                mbOK);
    return QStringLiteral("Unknown setting");
}

// ---------------------------------------------------------------- reader

enum class Section {
    // No header has been seen yet; lines here are ignored, the same as those under FileInfo.
    None,
    FileInfo,
    Type,
    ControlMode,
    Flash,
    Parameters,
    ProjectName,
    UserName,
    Info,
};

bool isNameSeparator(QChar c) {
    return c == QLatin1Char(',') || c == QLatin1Char(':') || c == QLatin1Char('=');
}

// Name, separator, value characters, ";" within the first characters of the
// key. False for a faulty line.
bool splitParameterLine(const QString& key, QString& name, QString& value) {
    // The key is already upper-cased. "P12=1.5;" gives the name "P12" and the value "1.5".
    // "P12=;", "P12=1,5;", and a line with no ";" within the first 30 characters all give false.
    const int limit = qMin(static_cast<int>(key.size()), ParameterLineLimit);
    int i = 0;
    while (i < limit && !isNameSeparator(key.at(i)))
        ++i;
    if (i >= limit)
        return false;
    name = key.left(i);
    const int start = ++i;
    for (; i < limit; ++i) {
        const QChar c = key.at(i);
        if (c == QLatin1Char(';')) {
            if (i == start)
                return false;
            value = key.mid(start, i - start);
            return true;
        }
        // Only digits, "-" and "." may stand in the value, so a value with blanks or an exponent
        // is faulty.
        if (c != QLatin1Char('-') && c != QLatin1Char('.') && !IsAsciiDigit(c))
            return false;
    }
    return false;
}

// One reader serves a single read. With apply false, it checks the file's structure and parameter
// lines but stores no value and checks no range.
class ProjectReader {
public:
    ProjectReader(const TRowTable& table, bool apply) : m_table(table), m_apply(apply) {}

    bool read(const QString& fileName);

private:
    // The message is shown first; the read loop then stops before the next line.
    void error(const QString& text) {
        ShowMessage(TMsgDlgType::mtError, text, mbOK);
        FileReadAborted = true;
    }
    void classify(const QString& raw);
    bool header(const QString& key);
    void typeLine(const QString& key);
    void controlModeLine(const QString& key);
    void flashLine(const QString& key);
    void parameterLine(const QString& key);
    bool valuesChecked();

    const TRowTable& m_table;
    const bool m_apply;
    // The section opened by the last recognized header; a refused parameters header leaves it
    // unchanged.
    Section m_section = Section::None;
    // Both flags must be set before the parameters header is accepted, and again at the end for
    // the read to succeed.
    bool m_modelSeen = false;
    bool m_flashSeen = false;
    // The 1-based number of the line being handled, shown in the faulty-line message.
    int m_lineNumber = 0;
};

bool ProjectReader::read(const QString& fileName) {
    // The project information and the file's firmware number are cleared before the open, so a
    // refused open also leaves them empty; FileModelNumber keeps its old value.
    for (INFO_REC& info : ProjectInfo)
        info.LINE.clear();
    ProjectName.clear();
    UserName.clear();
    FileFlashNumber = 0;
    FileInfoLineCount = 0;
    FileReadAborted = false;

    if (!OpenTextFileForRead(fileName, ProjectTextFile)) {
        ShowTextFileRefusal(QStringLiteral("Unable to open file for read access."));
        return false;
    }
    // Made only after a successful open, as the struct's comment requires.
    FileCloser closer;
    QString raw;
    while (!FileReadAborted && ReadTextLine(ProjectTextFile, raw)) {
        ++m_lineNumber;
        classify(raw);
    }
    // ReadTextLine stopping before the end of the file, without any abort, also counts as an
    // incomplete read.
    const bool complete = !FileReadAborted && ProjectTextFile.atEnd();
    CloseTextFile(ProjectTextFile);
    if (!complete)
        return false;

    // The range check comes before the missing-section checks, and only when the values were
    // stored.
    if (m_apply && !valuesChecked())
        return false;
    if (m_modelSeen && m_flashSeen)
        return true;
    // Only one message is shown, and a missing model is reported before a missing firmware number.
    // A file with no parameter section still needs both.
    if (!m_modelSeen)
        ShowMessage(TMsgDlgType::mtError, QStringLiteral("KX-ZEN60 TYPE INFORMATION MISSING!"),
                    mbOK);
    else
        ShowMessage(TMsgDlgType::mtError, QStringLiteral(" Firmware Version MISSING!"), mbOK);
    return false;
}

void ProjectReader::classify(const QString& raw) {
    // The trimmed, upper-cased key serves for matching, while the name, user and info sections
    // keep the raw line with its case and blanks.
    const QString trimmed = TrimText(raw);
    const QString key = AsciiUpperCase(trimmed);
    if (header(key))
        return;
    switch (m_section) {
    case Section::None:
    case Section::FileInfo:
        return;
    case Section::Type:
        // Empty lines are skipped in these two sections; flashLine skips them itself once their
        // blanks are removed.
        if (!key.isEmpty())
            typeLine(key);
        return;
    case Section::ControlMode:
        if (!key.isEmpty())
            controlModeLine(key);
        return;
    case Section::Flash:
        flashLine(key);
        return;
    case Section::Parameters:
        // Lines shorter than four characters, and lines starting with a separator, are passed over
        // without a message.
        if (key.size() < 4 || isNameSeparator(key.at(0)))
            return;
        parameterLine(key);
        return;
    case Section::ProjectName:
        // A later non-empty line replaces an earlier one, so the last name line wins.
        if (!key.isEmpty())
            ProjectName = raw;
        return;
    case Section::UserName:
        if (!key.isEmpty())
            UserName = raw;
        return;
    case Section::Info:
        // Empty info lines are kept as well; lines past the twentieth are dropped, and
        // FileInfoLineCount ends as the number kept.
        if (FileInfoLineCount < ProjectInfoLines)
            ProjectInfo[static_cast<std::size_t>(FileInfoLineCount++)].LINE =
                raw.left(InfoLineLimit);
        return;
    }
}

bool ProjectReader::header(const QString& key) {
    // A bracketed line that matches no known header returns false and is handled as a line of the
    // current section.
    if (!key.startsWith(QLatin1Char('[')))
        return false;
    if (key == ControlModeHeader)
        m_section = Section::ControlMode;
    else if (key == TypeHeader)
        m_section = Section::Type;
    else if (key == ParametersHeader) {
        // A refused parameters header shows one message for each missing part, firmware first.
        // Each message aborts the read, and the header still counts as handled.
        if (m_modelSeen && m_flashSeen) {
            m_section = Section::Parameters;
        } else {
            if (!m_flashSeen)
                error(QStringLiteral("Firmware Version information must be set before parameter "
                                     "section. File read aborted."));
            if (!m_modelSeen)
                error(QStringLiteral("KX-ZEN60 type information must be set before parameter "
                                     "section. File read aborted."));
        }
    } else if (key == FlashHeader)
        m_section = Section::Flash;
    else if (key == FileInfoHeader)
        m_section = Section::FileInfo;
    else if (key == ProjectNameHeader)
        m_section = Section::ProjectName;
    else if (key == UserNameHeader)
        m_section = Section::UserName;
    else if (key == InfoHeader)
        m_section = Section::Info;
    else
        return false;
    return true;
}

void ProjectReader::typeLine(const QString& key) {
    // A negative result means that no model has this name; with several type lines, the last one
    // wins.
    const int model = FindModelByName(key);
    if (model < 0) {
        error(QStringLiteral("KX-ZEN60 type line error. File read aborted."));
        return;
    }
    FileModelNumber = model;
    m_modelSeen = true;
}

void ProjectReader::controlModeLine(const QString& key) {
    // Both modes are accepted but not stored; any other text aborts the read.
    if (key == QLatin1String("V/F CONTROL") || key == QLatin1String("VECTOR CONTROL"))
        return;
    error(QStringLiteral("Control mode line error. File read aborted."));
}

void ProjectReader::flashLine(const QString& key) {
    QString digits = key;
    // The blanks are removed before the length check, so "1 2 3" counts as the three characters
    // "123".
    digits.remove(QLatin1Char(' '));
    if (digits.isEmpty())
        return;
    qint64 number = 0;
    if (digits.size() < FirmwareLineLimit) {
        for (QChar c : digits) {
            if (!IsAsciiDigit(c))
                break;
            number = number * 10 + (c.unicode() - '0');
        }
    }
    // A number beyond 16 bits would wrap to another firmware number.
    if (digits.size() >= FirmwareLineLimit || number > 65535) {
        error(QStringLiteral("Software version line error. File read aborted."));
        return;
    }
    FileFlashNumber = static_cast<quint16>(number);
    m_flashSeen = true;
}

void ProjectReader::parameterLine(const QString& key) {
    QString name;
    QString valueText;
    std::optional<Fixed4> value;
    if (splitParameterLine(key, name, valueText))
        value = ReadNumberText(valueText, true);
    // A value text that is no number ("-", "1.2.3") is a faulty line like any
    // other, never a silent 0.
    if (!value) {
        Beep();
        const int answer =
            ShowMessage(TMsgDlgType::mtConfirmation,
                        QStringLiteral("Error in line: %1.").arg(m_lineNumber), mbOKCancel);
        // OK skips the line and reading goes on; Cancel ends the read.
        if (answer != mrOk)
            FileReadAborted = true;
        return;
    }
    if (!m_apply)
        return;
    // The first row whose SaveId matches the name, case ignored, gets the value in the transfer
    // column; an unknown name is skipped without a message.
    for (int row = 1; row <= m_table.Count(); ++row) {
        const PRM_REC* rec = m_table.Row(row);
        if (rec && QString::compare(rec->SaveId, name, Qt::CaseInsensitive) == 0) {
            StoreParameterValue(m_table, row, TransferColumn, false, *value);
            return;
        }
    }
}

bool ProjectReader::valuesChecked() {
    // Sets the model's limits first, so that the ranges checked below belong to the model being
    // read.
    SetModelLimits();
    for (int row = 1; row <= m_table.Count(); ++row) {
        const PRM_REC* rec = m_table.Row(row);
        if (!rec)
            continue;
        const Fixed4 value = ParameterRawValue(m_table, row, TransferColumn, false);
        if (ValueInRange(m_table, row, TransferColumn, value))
            continue;
        // An out-of-range row goes through CopyParameterRawValue with its control-mode and
        // transfer columns. A monitor-only row is then passed over without a question.
        CopyParameterRawValue(m_table, row, ControlMode, TransferColumn, false);
        if (rec->MONITOR_ONLY)
            continue;
        const int answer =
            ShowMessage(TMsgDlgType::mtWarning,
                        QStringLiteral("Parameter \"") + rec->Title +
                            QStringLiteral("\" out of range.\r\rParameter will be skipped."),
                        mbOKCancel);
        // Cancel aborts the whole read and makes it fail; OK goes on to the next row.
        if (answer != mrOk) {
            FileReadAborted = true;
            return false;
        }
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- file head

void SetFileDateSource(TFileDateSource source) {
    // An empty source returns FileDateText to the current date.
    dateSource() = std::move(source);
}

QString FileDateText() {
    const QDate date = dateSource() ? dateSource()() : QDate::currentDate();
    // The date is written in the short format of the locale copy that the start-up reset took.
    return LocaleFormat.toString(date, QLocale::ShortFormat);
}

QStringList FileHeadLines(const QStringList& extraLines) {
    // The order is: FILE INFO, a blank line, the file type line, the date, then the caller's extra
    // lines. Then come the type header with the model text and the flash header with the firmware
    // number, each header and value followed by a blank line.
    QStringList lines{FileInfoHeader, QString(), FileTypeLine, DateLinePrefix + FileDateText()};
    lines << extraLines;
    lines << QString() << TypeHeader << QString() << GetModelText(ModelNumber) << QString()
          << FlashHeader << QString() << QString::number(FlashNumber) << QString();
    return lines;
}

bool WriteFileHead(TTextFile& file, const QStringList& extraLines) {
    bool ok = true;
    for (const QString& line : FileHeadLines(extraLines))
        ok = file.writeLine(line) && ok;
    return ok;
}

// ---------------------------------------------------------------- writer

QString ProjectParameterLine(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    // An empty result means that the row is not saved: it has no SaveId, is monitor-only, or has
    // an invalid index.
    if (!rec || rec->SaveId.isEmpty() || rec->MONITOR_ONLY || !ValidParameterIndex(table, row))
        return QString();
    // The bounds check means that test() is only reached with an index of 0..255.
    if (SelectedFlashIndex < 0 || SelectedFlashIndex > 255 ||
        !rec->FLASHNO_INDEX.test(static_cast<std::size_t>(SelectedFlashIndex)))
        return QString();
    // The service access code is the device maker's secret: it never goes
    // into a file, whatever flags its row carries.
    if (table.IsParameterTable() && IsServiceAccessRow(row))
        return QString();

    const Fixed4 value = ParameterRawValue(table, row, ControlMode, false);
    // The value column ends at character 26: a SaveId of three characters plus "=" takes 4
    // characters and leaves a width of 22.
    const int width = ValueFieldEnd - static_cast<int>(rec->SaveId.size());
    const QString unit = PadRight(UnitWidth, ParameterUnitText(table, row, ControlMode));
    const QString start = rec->SaveId + QLatin1Char('=');
    if (IsNumericParameter(table, row))
        return start + FormatValueColumn(ParameterDecimals(table, row), width, value) + unit +
               rec->Title;
    // A value-list row is written as a whole number, followed by its padded title, " - " and the
    // item text from settingText.
    if (IsValueListParameter(table, row))
        return start + FormatValueColumn(0, width, value) + unit +
               PadRight(ListTitleWidth, rec->Title) + QStringLiteral(" - ") +
               settingText(table, row, value);
    // Rows of any other kind are not saved.
    return QString();
}

bool WriteProjectFile(const TRowTable& table, const QString& fileName) {
    // A model outside the list would be written as "UNKNOWN", which no reader
    // takes back: refuse before anything is written.
    if (FindModelIndex(ModelNumber, 0) == 0) {
        ShowMessage(TMsgDlgType::mtError,
                    QStringLiteral("The KX-ZEN60 model of the current settings is unknown. The "
                                   "file was not written."),
                    mbOK);
        return false;
    }

    ProjectSections sections;
    bool withSections = false;
    if (ShowMessage(TMsgDlgType::mtConfirmation,
                    QStringLiteral("Would you like to change or view the project information "
                                   "before saving this file?"),
                    mbYesNo) == mrYes) {
        TUserInformation& window = UserInformationWindow();
        window.exec();
        // A zero means that the window was closed with its information accepted; the memo's lines
        // are split at "\n".
        if (ProjectInfoCancelled == 0) {
            sections.name = window.ProjectName->text();
            sections.user = window.username->text();
            sections.info = window.memoText().split(QLatin1Char('\n'));
            withSections = true;
        }
    }
    // Without the window's answer the information the program holds is still
    // written, so that a quick save never drops it.
    if (!withSections)
        withSections = heldProjectInformation(sections);

    if (!CreateTextFile(fileName, ProjectTextFile)) {
        ShowTextFileRefusal(QStringLiteral("Unable to open file for write access."));
        return false;
    }
    FileCloser closer;
    WriteFileHead(ProjectTextFile);
    ProjectTextFile.writeLine(ParametersHeader);
    ProjectTextFile.writeLine();
    for (int row = 1; row <= table.Count(); ++row) {
        const QString line = ProjectParameterLine(table, row);
        if (!line.isEmpty())
            ProjectTextFile.writeLine(line);
    }
    if (withSections) {
        ProjectTextFile.writeLine();
        ProjectTextFile.writeLine(ProjectNameHeader);
        ProjectTextFile.writeLine(sections.name);
        ProjectTextFile.writeLine(UserNameHeader);
        ProjectTextFile.writeLine(sections.user);
        ProjectTextFile.writeLine();
        ProjectTextFile.writeLine(InfoHeader);
        // An empty info list still writes one empty line after the INFO header.
        if (sections.info.isEmpty())
            sections.info << QString();
        for (const QString& line : sections.info)
            ProjectTextFile.writeLine(line);
    }
    // A write or the final flush that failed (a full disk) leaves the old
    // file as it was; the user is told why, so the values stay unsaved.
    if (!CloseTextFile(ProjectTextFile)) {
        ShowMessage(TMsgDlgType::mtError,
                    QStringLiteral("Unable to write the file \"%1\": %2\rThe previous file was "
                                   "kept unchanged.")
                        .arg(fileName, ProjectTextFile.errorString()),
                    mbOK);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- reader

bool ReadProjectFile(const QString& fileName, const TRowTable& table, quint16 apply) {
    // Any non-zero apply stores the values and checks their ranges.
    ProjectReader reader(table, apply != 0);
    return reader.read(fileName);
}

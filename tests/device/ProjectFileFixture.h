#pragma once
// Project files in a temporary folder, a fixed date in the head (in the US
// short format), no project information held, control mode 0, and the
// selection at the standard firmware.

#include "CtrlSel.h"
#include "FileDrive.h"
#include "MessageAnswers.h"
#include "UserInfo.h"
#include "ValueRanges.h"
#include "ValuesFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>

class ProjectFileFixture : public ValuesFixture {
protected:
    void SetUp() override {
        ValuesFixture::SetUp();
        resetTables();
        ASSERT_TRUE(dir.isValid());
        SetFileDateSource([] { return QDate(2024, 3, 5); });
        LocaleFormat = QLocale(QLocale::English, QLocale::UnitedStates);
        clearProjectInformation();
        ProjectInfoCancelled = 0;
        ProjectInfoViewOnly = 0;
        FileModelNumber = -1;
        InitializeSelectionState();
    }
    void TearDown() override {
        SetFileDateSource({});
        ValuesFixture::TearDown();
    }

    // The tables as the open command leaves them before reading: rebuilt,
    // so the transfer column holds the defaults.
    static void resetTables() {
        freshDevice();
        RebuildDeviceTables(1);
    }

    static void clearProjectInformation() {
        ProjectName.clear();
        UserName.clear();
        for (INFO_REC& info : ProjectInfo)
            info.LINE.clear();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QString writeFile(const QString& name, const QByteArray& bytes) const {
        const QString fileName = path(name);
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return fileName;
    }

    static QByteArray readBytes(const QString& fileName) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

    // Writes the current values, answering No to the information question.
    QString writeProject(const QString& name) {
        MessageAnswers answers;
        answers.push(mrNo);
        const QString fileName = path(name);
        EXPECT_TRUE(WriteProjectFile(ParameterTable, fileName)) << str(answers.texts().join("|"));
        return fileName;
    }

    // The rows the writer puts into a file.
    static std::vector<int> savedRows() {
        std::vector<int> rows;
        for (int row = 1; row <= ParameterCount; ++row)
            if (!ProjectParameterLine(ParameterTable, row).isEmpty())
                rows.push_back(row);
        return rows;
    }

    // A value the row takes in the column: an enabled list item, or a whole
    // number in its range, or now and then the value that switches it off.
    static Fixed4 randomValidValue(int row, int column, std::mt19937& rng) {
        const PRM_REC& rec = parameter(row);
        if (IsValueListParameter(ParameterTable, row)) {
            std::vector<quint16> values;
            for (const TDescItem& item : rec.ValueSTR.Items)
                if (ItemEnabledInMode(item, column))
                    values.push_back(item.TrValue);
            std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
            return F(values[pick(rng)]);
        }
        if (HasDisabledValue(ParameterTable, row) && rng() % 5 == 0)
            return rec.DisabledValue;
        const qint64 low = Fixed4ToIntHalfEven(ParameterMinimum(ParameterTable, row, column));
        const qint64 high = Fixed4ToIntHalfEven(ParameterMaximum(ParameterTable, row, column));
        std::uniform_int_distribution<qint64> pick(low, high);
        return F(pick(rng));
    }

    // Random valid values into the column for every saved row, the unit of
    // temperature first since the temperature rows' ranges follow it.
    static std::map<int, Fixed4> randomizeSavedRows(int column, std::mt19937& rng) {
        std::map<int, Fixed4> values;
        const int unit = unitRow();
        parameter(unit).Value_Index[column] = randomValidValue(unit, column, rng);
        values[unit] = parameter(unit).Value_Index[column];
        for (int row : savedRows()) {
            if (row == unit)
                continue;
            parameter(row).Value_Index[column] = randomValidValue(row, column, rng);
            values[row] = parameter(row).Value_Index[column];
        }
        return values;
    }

    static QString dataFile(const QString& name) {
        return QStringLiteral(ZOLAN_DEVICE_TEST_DATA "/") + name;
    }

    QTemporaryDir dir;
};

// Readable failure output for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// The lines of a file's text, split at CR LF.
inline QList<QByteArray> fileLines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

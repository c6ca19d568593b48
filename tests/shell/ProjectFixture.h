#pragma once
// A started main window with its project commands, project files in a
// temporary folder, the file dialogs and message boxes answered in advance,
// and the project-information and selection windows replaced by recorders
// (their own tests drive the real windows).

#include "FileDialogAnswers.h"
#include "FileDrive.h"
#include "Fixed4.h"
#include "ProjectCommands.h"
#include "RecentDocuments.h"
#include "RowChecks.h"
#include "ShellFixture.h"
#include "UserInfo.h"
#include "ValueRanges.h"

#include <QListWidget>
#include <QStackedWidget>

#include <QFile>
#include <map>

class ProjectFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        ProjectFileName.clear();
        ParametersModified = 0;
        CommandLineFile.clear();
        CommandLineFileGiven = 0;
        ProjectInfoCancelled = 0;
        ProjectInfoViewOnly = 0;
    }
    void TearDown() override {
        ShellFixture::TearDown();
        ProjectFileName.clear();
        ParametersModified = 0;
        CommandLineFile.clear();
        OnlineFlag = 0;
    }

    // The window with its modal windows recorded: the information window is
    // accepted unless told otherwise.
    TMainForm& startProject() {
        TMainForm& f = start();
        commands = f.ProjectCommands;
        commands->showProjectInformation = [this] {
            ++informationShown;
            ProjectInfoCancelled = informationCancelled ? 1 : 0;
        };
        commands->showSelection = [this] { ++selectionShown; };
        return f;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    static QByteArray bytesOf(const QString& fileName) {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeBytes(const QString& fileName, const QByteArray& bytes) {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Writes the values held to a project file, without the information
    // question's window.
    QString writeProject(const QString& name) {
        MessageAnswers answers;
        answers.push(mrNo);
        const QString fileName = path(name);
        EXPECT_TRUE(WriteProjectFile(ParameterTable, fileName));
        return fileName;
    }

    // The control-mode values of every parameter.
    static std::map<int, Fixed4> currentValues() {
        std::map<int, Fixed4> values;
        for (int row = 1; row <= ParameterCount; ++row)
            values[row] = ParameterTable[static_cast<std::size_t>(row)]->Value_Index[ControlMode];
        return values;
    }

    // Gives every parameter that goes into a file a value other than its
    // default (another list item, or the other end of its range), the unit
    // of temperature first since the temperature ranges follow it.
    static std::map<int, Fixed4> changeSavedValues(int shift = 0) {
        const int unit = DependencyMap[deiTemperatureUnits];
        std::vector<int> rows{unit};
        for (int row = 1; row <= ParameterCount; ++row)
            if (row != unit && !ProjectParameterLine(ParameterTable, row).isEmpty())
                rows.push_back(row);
        for (int row : rows) {
            PRM_REC& rec = *ParameterTable[static_cast<std::size_t>(row)];
            Fixed4& value = rec.Value_Index[ControlMode];
            const Fixed4 old = value;
            if (IsValueListParameter(ParameterTable, row)) {
                std::vector<Fixed4> items;
                for (const TDescItem& item : rec.ValueSTR.Items)
                    if (ItemEnabledInMode(item, ControlMode) && IntToFixed4(item.TrValue) != old)
                        items.push_back(IntToFixed4(item.TrValue));
                if (!items.empty())
                    value = items[static_cast<std::size_t>(shift) % items.size()];
            } else {
                const Fixed4 low = ParameterMinimum(ParameterTable, row, ControlMode);
                const Fixed4 high = ParameterMaximum(ParameterTable, row, ControlMode);
                value = old == high ? low : high;
                if (shift % 2 && high - low >= IntToFixed4(2))
                    value = low + IntToFixed4(1);
            }
        }
        ParametersModified = 1;
        return currentValues();
    }

    QTemporaryDir dir;
    FileDialogAnswers dialogs;
    TProjectCommands* commands = nullptr;
    int informationShown = 0;
    int selectionShown = 0;
    bool informationCancelled = false;
};

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

#pragma once
// The device tables built afresh, the settings in a temporary folder and the
// project information cleared, for every report test; with helpers to change
// values. A PDF's text is read back through PdfText.h.

#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "MessageAnswers.h"
#include "ParameterReport.h"
#include "ParameterRows.h"
#include "PdfText.h"
#include "ServiceAccess.h"
#include "TempSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ReloadServiceAccessCode();
        InitializeDeviceData();
        InitializeDeviceDescription();
    }
    void TearDown() override {
        OptionFactoryMode = 0;
        InitializeDeviceData();
    }

    // The ParameterTable row of a parameter number ("F052"), or 0.
    static int rowOf(const QString& number) {
        for (int row = 1; row <= ParameterCount; ++row)
            if (ParameterRows::rec(row).PARAMETER_ID == number)
                return row;
        ADD_FAILURE() << "no parameter " << number.toStdString();
        return 0;
    }
    // Gives the row a program value other than its default.
    static void modify(int row) {
        StoreParameterValue(ParameterRows::table(), row, ControlMode, true,
                            ParameterRows::otherValue(row));
    }
    // The parameter lines (no headings) of an overview, by number.
    static QStringList numbers(const std::vector<TOverviewLine>& lines) {
        QStringList out;
        for (const TOverviewLine& line : lines)
            if (!line.heading) {
                const QString plain = line.title.section(QLatin1Char(' '), 0, 0);
                out << plain;
            }
        return out;
    }
    static QStringList headings(const std::vector<TOverviewLine>& lines) {
        QStringList out;
        for (const TOverviewLine& line : lines)
            if (line.heading)
                out << line.prm;
        return out;
    }

    TempSettings settings;
    QTemporaryDir folder;
};

// The program's own start (its windows' factories, the main block, the
// wiring, the message loop past the first paint) on stored settings: the
// stored options are in force from the moment the main window's show handler
// runs, although the larger windows make their controls only after the first
// paint. Each case runs the start-up probe, which starts the program as
// main() does, in a process of its own.

#include "CustomRegistry.h"
#include "LinkSettings.h"
#include "ShellState.h"
#include "Simulator.h"
#include "TempSettings.h"

#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using Stored = std::vector<std::pair<const char*, const char*>>;

void StoreOptions(const Stored& stored) {
    TReg reg;
    reg.SetPath(SetupSettingsPath);
    for (const auto& [name, value] : stored)
        reg.WriteString(QStringLiteral("PRG"), QString::fromLatin1(name),
                        QString::fromLatin1(value));
}

// What the probe printed, line by line, each line "<item> <rest>".
struct ProbeOutput {
    QStringList lines;
    int exitCode = -1;

    QStringList all(const QString& item) const {
        QStringList found;
        for (const QString& line : lines)
            if (line.startsWith(item + QLatin1Char(' ')))
                found << line.mid(item.size() + 1);
        return found;
    }
    QString one(const QString& item) const {
        const QStringList found = all(item);
        return found.size() == 1 ? found.front() : QStringLiteral("<%1 times>").arg(found.size());
    }
    // "name=value" pairs of the item's line, "built" and "NSC" included.
    QMap<QString, QString> pairs(const QString& item) const {
        QMap<QString, QString> values;
        for (const QString& pair : one(item).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            if (eq > 0)
                values.insert(pair.left(eq), pair.mid(eq + 1));
        }
        return values;
    }
};

ProbeOutput RunProbe(const QStringList& actions, const char* locale = "C") {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), qEnvironmentVariable("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), qEnvironmentVariable("XDG_DATA_HOME"));
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(SHELL_STARTUP_PROBE), actions);
    ProbeOutput out;
    // A hang guard only: the probe ends well within a second.
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
        ADD_FAILURE() << "the probe did not end";
    }
    out.lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    out.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    return out;
}

// Every option the program keeps a flag for, with the defaults of the
// options table, and the fixed ones.
const QMap<QString, QString>& TableDefaults() {
    static const QMap<QString, QString> defaults = {
        {"L1A", "0"}, {"L2", "0"},  {"L3", "0"},  {"L4", "1"},  {"L5", "0"},  {"L6", "0"},
        {"L7", "1"},  {"L8", "1"},  {"L12", "1"}, {"L13", "1"}, {"L15", "0"}, {"L16", "0"},
        {"L20", "0"}, {"L22", "0"}, {"L26", "1"}, {"L27", "0"}, {"L28", "1"}, {"L30", "0"},
        {"L31", "0"}, {"L32", "1"}, {"L17", "0"}, {"L18", "0"}, {"L19", "0"}, {"L21", "1"},
        {"L23", "0"}, {"L24", "0"}, {"NSC", "16"}};
    return defaults;
}

// ---------------------------------------------------------------- options and firmware

struct StartCase {
    const char* name;
    const char* locale;
    Stored stored;
    // What differs from the table's defaults at the show.
    std::vector<std::pair<const char*, const char*>> changed;
    const char* firmware;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartOnStoredOptions : public ::testing::TestWithParam<StartCase> {
protected:
    TempSettings settings;
};

TEST_P(StartOnStoredOptions, AreInForceWhenTheMainWindowShowsAndAsProgramPropertiesShowsThem) {
    const StartCase& c = GetParam();
    StoreOptions(c.stored);
    const ProbeOutput out = RunProbe({}, c.locale);
    ASSERT_EQ(out.exitCode, 0) << out.lines.join('\n').toStdString();

    QMap<QString, QString> expected = TableDefaults();
    for (const auto& [name, value] : c.changed)
        expected[QString::fromLatin1(name)] = QString::fromLatin1(value);
    QMap<QString, QString> atShow = out.pairs(QStringLiteral("show"));
    // The controls still wait for the first paint: nothing was built for
    // the options to be read.
    EXPECT_EQ(atShow.take(QStringLiteral("built")), QStringLiteral("0"));
    EXPECT_EQ(atShow, expected);

    // Program Properties, opened once the program runs, shows the same.
    const QMap<QString, QString> shown = out.pairs(QStringLiteral("properties"));
    for (auto it = shown.begin(); it != shown.end(); ++it)
        EXPECT_EQ(it.value(), atShow.value(it.key())) << qPrintable(it.key());
    EXPECT_EQ(shown.size(), atShow.size() - 6) << "all but the six fixed options";

    EXPECT_EQ(out.one(QStringLiteral("firmware")),
              QStringLiteral(" Firmware: ") + QString::fromLatin1(c.firmware));
    EXPECT_TRUE(out.all(QStringLiteral("message")).isEmpty()) << out.lines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StartOnStoredOptions,
    ::testing::Values(StartCase{"EmptySettings", "C", {}, {}, "2.02"},
                      StartCase{"EmptySettingsDecimalComma", "de_DE.UTF-8", {}, {}, "2,02"},
                      StartCase{"StandardSoftware", "C", {{"L1A", "1"}}, {{"L1A", "1"}}, "STD"},
                      StartCase{"NoLatestStandard", "C", {{"L32", "0"}}, {{"L32", "0"}}, "STD"},
                      // Every stored option the other way round; the fixed ones keep their
                      // values whatever is stored; "NSC" kept within 1..254.
                      StartCase{"EveryOptionTheOtherWay",
                                "C",
                                {{"L2", "1"},   {"L3", "1"},  {"L4", "1"},  {"L6", "1"},
                                 {"L7", "0"},   {"L8", "0"},  {"L12", "0"}, {"L13", "0"},
                                 {"L15", "1"},  {"L16", "1"}, {"L20", "1"}, {"L22", "1"},
                                 {"L26", "0"},  {"L27", "1"}, {"L28", "0"}, {"L30", "1"},
                                 {"L31", "1"},  {"L17", "1"}, {"L21", "0"}, {"L24", "1"},
                                 {"NSC", "300"}},
                                {{"L2", "1"},
                                 {"L3", "1"},
                                 {"L6", "1"},
                                 {"L7", "0"},
                                 {"L8", "0"},
                                 {"L12", "0"},
                                 {"L13", "0"},
                                 {"L15", "1"},
                                 {"L16", "1"},
                                 {"L20", "1"},
                                 {"L22", "1"},
                                 {"L26", "0"},
                                 {"L27", "1"},
                                 {"L28", "0"},
                                 {"L30", "1"},
                                 {"L31", "1"},
                                 {"NSC", "254"}},
                                "2.02"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the connect sequence

struct QuestionsCase {
    const char* name;
    Stored stored;
    QStringList messages; // their captions, or texts where they have none, in order
};

void PrintTo(const QuestionsCase& c, std::ostream* os) {
    *os << c.name;
}

class StartupQuestions : public ::testing::TestWithParam<QuestionsCase> {
protected:
    TempSettings settings;
};

// "Show welcome screen" keeps the connect sequence from starting; without
// it, "Startup questions" decide whether the sequence asks, half a second
// after the show.
TEST_P(StartupQuestions, FollowTheStoredWelcomeAndQuestionOptions) {
    const QuestionsCase& c = GetParam();
    StoreOptions(c.stored);
    const ProbeOutput out = RunProbe({});
    ASSERT_EQ(out.exitCode, 0) << out.lines.join('\n').toStdString();
    QStringList messages;
    for (const QString& message : out.all(QStringLiteral("message"))) {
        const QString shown = message.section(QLatin1Char(' '), 1);
        const QString caption = shown.section(QLatin1Char('|'), 0, 0);
        messages << (caption.isEmpty() ? shown.section(QLatin1Char('|'), 1) : caption);
    }
    EXPECT_EQ(messages, c.messages) << out.lines.join('\n').toStdString();
    if (!messages.isEmpty()) {
        // The connect sequence's timer: 500 ms on the program's own clock
        // (a coarse timer may fire up to 5 % early).
        const int ms = out.all(QStringLiteral("message")).front().section(' ', 0, 0).toInt();
        EXPECT_GE(ms, 475);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StartupQuestions,
    ::testing::Values(QuestionsCase{"Defaults", {}, {}},
                      QuestionsCase{"QuestionsBehindTheWelcomeScreen", {{"L5", "1"}}, {}},
                      QuestionsCase{"WelcomeOffWithoutQuestions", {{"L4", "0"}}, {}},
                      // Closed without an answer, the connected question lets the sequence
                      // go on to the wizard's offer.
                      QuestionsCase{"WelcomeOffWithQuestions",
                                    {{"L4", "0"}, {"L5", "1"}},
                                    {QStringLiteral("KX-ZEN60 Connected?"),
                                     QStringLiteral("Open the KX-ZEN60 Quick setup?")}}),
    [](const ::testing::TestParamInfo<QuestionsCase>& info) {
        return std::string(info.param.name);
    });

// ---------------------------------------------------------------- first commands

class FirstCommands : public ::testing::Test {
protected:
    TempSettings settings;
};

// A °C to °F change saved in the group window right after the show, before
// Program Properties has made its controls: "Parameter change confirmation
// (Program)" as stored decides whether it asks first.
TEST_F(FirstCommands, TheFirstTemperatureSaveFollowsTheStoredConfirmation) {
    {
        const ProbeOutput out = RunProbe({QStringLiteral("temperature")});
        ASSERT_EQ(out.exitCode, 0) << out.lines.join('\n').toStdString();
        EXPECT_EQ(out.pairs(QStringLiteral("show")).value(QStringLiteral("built")), "0");
        EXPECT_TRUE(out.all(QStringLiteral("message")).isEmpty())
            << out.lines.join('\n').toStdString();
        EXPECT_EQ(out.one(QStringLiteral("temperature")), QStringLiteral("1 unit=1 alarm=212"));
    }
    StoreOptions({{"L20", "1"}});
    {
        const ProbeOutput out = RunProbe({QStringLiteral("temperature")});
        ASSERT_EQ(out.exitCode, 0) << out.lines.join('\n').toStdString();
        const QStringList messages = out.all(QStringLiteral("message"));
        ASSERT_EQ(messages.size(), 1) << out.lines.join('\n').toStdString();
        EXPECT_TRUE(messages[0].endsWith(QStringLiteral("|Setting will now be changed, continue?")))
            << messages[0].toStdString();
        // Answered No: nothing changed.
        EXPECT_EQ(out.one(QStringLiteral("temperature")), QStringLiteral("0 unit=0 alarm=100"));
    }
}

// The network scan run right after the show polls the stored number of
// nodes.
TEST_F(FirstCommands, TheFirstScanPollsTheStoredNumberOfNodes) {
    zen60sim::Simulator sim;
    for (int address : {1, 2, 4})
        sim.addDevice(address);
    std::string error;
    ASSERT_TRUE(sim.start(&error)) << error;
    PointLinkAtSimulator(sim.port(), 100);
    StoreOptions({{"NSC", "3"}});

    const ProbeOutput out = RunProbe({QStringLiteral("scan")});
    ASSERT_EQ(out.exitCode, 0) << out.lines.join('\n').toStdString();
    EXPECT_EQ(out.pairs(QStringLiteral("show")).value(QStringLiteral("built")), "0");
    EXPECT_EQ(out.one(QStringLiteral("scan")), QStringLiteral("1,2"));
    int highest = 0;
    for (const zen60sim::LogEntry& entry : sim.log())
        highest = std::max(highest, entry.address);
    EXPECT_EQ(highest, 3);
    sim.stop();
}

} // namespace

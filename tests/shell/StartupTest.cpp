/*
 * Checks the program's start-up path: the unhandled-exception handler that shows one error box and
 * ends the program by throwing, the reading of a project file from the command line, the fixed
 * order in which forms are created, and the splash window. The tests work on shared globals such
 * as FormsCreated, CommandLineFile and CommandLineFileGiven, so each test sets the values it
 * checks before calling in. Message boxes are recorded by a MessageAnswers object instead of
 * waiting for a user.
 */
#include "DeviceState.h"
#include "Loading.h"
#include "MainBlock.h"
#include "MessageAnswers.h"
#include "ShellState.h"
#include "TempSettings.h"
#include "ZolanApplication.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// ---------------------------------------------------------------- exceptions

TEST(UnhandledException, ShowsTheErrorAndEndsTheProgram) {
    // While this object lives, message boxes are recorded for shown() and lastText() rather than
    // shown to a user.
    MessageAnswers answers;
    // Set to a nonzero count so the check below proves the handler brings it back to zero.
    FormsCreated = 1;
    InstallExceptionHandler(ClosingTextAborted);
    try {
        HandleUnhandledException(QStringLiteral("Access violation"));
        // Reached only if the handler comes back; it must end by throwing FatalErrorException.
        FAIL() << "the handler returned";
    } catch (const FatalErrorException& e) {
        EXPECT_EQ(e.message, QStringLiteral("EXCEPTION ERROR : Access violation Program Aborted!"));
    }
    EXPECT_EQ(FormsCreated, 0);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtError);
    EXPECT_EQ(answers.lastText(),
              QStringLiteral("EXCEPTION ERROR : Access violation Program Aborted!"));

    // The handler installed last decides the closing text.
    InstallExceptionHandler(ClosingTextAbortedSpaced);
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the exception
    // type.
    EXPECT_THROW(
        {
            try {
                HandleUnhandledException(QStringLiteral("x"));
            } catch (const FatalErrorException& e) {
                EXPECT_EQ(e.message, QStringLiteral("EXCEPTION ERROR : x Program Aborted !"));
                throw;
            }
        },
        FatalErrorException);
    // Puts the unspaced closing text back, since the installed handler is process-wide and later
    // tests in this process expect it.
    InstallExceptionHandler(ClosingTextAborted);
}

TEST(UnhandledException, AThrowingCommandEndsTheRealProgramWithFailure) {
    TempSettings settings;
    QProcess probe;
    // The probe program inherits this environment with a display-less Qt platform and config and
    // data folders inside the temporary settings, so it starts on fresh settings.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), settings.path() + QStringLiteral("/data"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(SHELL_EXCEPTION_PROBE), {});
    // Thirty seconds at most; a hang fails here instead of blocking the suite.
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput());
    // A normal exit with a nonzero code means the program ended itself on the error instead of
    // crashing.
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(probe.exitCode(), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("EXCEPTION ERROR : probe failure Program Aborted!")))
        << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("End Software?"))) << "no close question";
    EXPECT_FALSE(out.contains(QStringLiteral("no exception handled")));
}

// ---------------------------------------------------------------- command line

TEST(CommandLine, FileIsTheArgumentsJoinedAndMustExist) {
    QTemporaryDir dir;
    const QString withBlanks = dir.path() + QStringLiteral("/my project.KX-ZEN60");
    QFile file(withBlanks);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QDir().mkpath(dir.path() + QStringLiteral("/folder"));

    struct Case {
        const char* name;
        QStringList args;
        QString file;
        quint8 given;
    };
    const QString program = QStringLiteral("/opt/zolan/zolan");
    // Every case starts from the same marker values. "<untouched>" stays only when no argument
    // follows the program name, while a missing file or a folder still sets the path but clears
    // the given flag; the split case shows the arguments after the program are joined with a
    // blank.
    const Case cases[] = {
        {"no arguments", {program}, QStringLiteral("<untouched>"), 0},
        {"quoted path with a blank", {program, withBlanks}, withBlanks, 1},
        {"path split at the blank",
         {program, dir.path() + "/my", "project.KX-ZEN60"},
         withBlanks,
         1},
        {"missing file",
         {program, dir.path() + "/none.KX-ZEN60"},
         dir.path() + "/none.KX-ZEN60",
         0},
        {"a folder is no file", {program, dir.path() + "/folder"}, dir.path() + "/folder", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before every case so one case's result cannot pass the next.
        CommandLineFile = QStringLiteral("<untouched>");
        CommandLineFileGiven = 1;
        ReadCommandLine(c.args);
        EXPECT_EQ(CommandLineFile, c.file);
        EXPECT_EQ(CommandLineFileGiven, c.given);
    }
}

TEST(MainBlock, FormsAreCreatedInTheFixedOrder) {
    const QStringList& order = FormCreationOrder();
    // Exactly 34 form names; the index checks pin TSerialSetup to position 9 and TPSetup to
    // position 14.
    ASSERT_EQ(order.size(), 34);
    EXPECT_EQ(order.first(), QStringLiteral("TMainForm"));
    EXPECT_EQ(order.indexOf(QStringLiteral("TSerialSetup")), 9);
    EXPECT_EQ(order.indexOf(QStringLiteral("TPSetup")), 14);
    EXPECT_EQ(order.last(), QStringLiteral("TStatFault"));
    QStringList unique = order;
    // removeDuplicates returns how many entries it dropped, so 0 means every name is listed once.
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

TEST(Splash, ReadsTheCommandLineAndHidesTheUpdateNote) {
    CommandLineFileGiven = 1;
    TLoading splash;
    EXPECT_EQ(splash.objectName(), QStringLiteral("Loading"));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(splash.lblUpdateSplash->text(),
              QStringLiteral("Checking for updates, please wait..."));
    EXPECT_TRUE(splash.lblUpdateSplash->isHidden());
    // The test program's own arguments name no project file.
    EXPECT_EQ(CommandLineFileGiven, 0);
}

// Links, help topics, the shipped documents and mail.

#include "Documents.h"
#include "DesktopOpen.h"
#include "Help.h"
#include "Link.h"
#include "Mail.h"
#include "ShellFixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Records what would be handed to the desktop.
class DesktopSpy {
public:
    // Records each URL handed to the desktop and returns answer in place of the desktop's own
    // result, so nothing is really opened.
    DesktopSpy() {
        SetDesktopOpenHook([this](const QUrl& url) {
            opened << url;
            return answer;
        });
    }
    // Sets an empty hook on destruction, so a spy works only within its scope.
    ~DesktopSpy() { SetDesktopOpenHook({}); }
    QList<QUrl> opened;
    bool answer = true;
};

// Writes a one-byte file, then sets owner read and write plus any extra permission; ExeOwner makes
// a file that counts as runnable. If the open fails, the assertion ends the helper without a file.
void writeFile(const QString& path, QFileDevice::Permissions extra = {}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | extra);
}

// Makes the data folder under the temporary settings path. The help folder and the PDF documents
// below are looked up there.
QString dataFolder(const TempSettings& settings) {
    const QString folder = settings.path() + QStringLiteral("/data/VINTARO/KX-ZEN60");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// ---------------------------------------------------------------- hyperlink label

TEST(LinkTarget, OnlyWebAndMailAddressesAndDocumentsAreOpened) {
    // Every file here really exists, so a refusal below comes from its kind or its permission, not
    // from absence. The runnable PDF, the script and the launcher are refused, while the plain PDF
    // opens.
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/manual.pdf");
    const QString runnablePdf = dir.path() + QStringLiteral("/trap.pdf");
    const QString script = dir.path() + QStringLiteral("/tool.sh");
    const QString launcher = dir.path() + QStringLiteral("/app.desktop");
    writeFile(pdf);
    writeFile(runnablePdf, QFileDevice::ExeOwner);
    writeFile(script);
    writeFile(launcher);

    struct Case {
        QString target;
        bool opened;
    };
    const Case cases[] = {
        {"https://www.vintaro.com", true},
        {"http://example.org/update", true},
        {"mailto:service@vintaro.com", true},
        {"", false},
        {"/bin/sh", false},
        {"file:///bin/sh", false},
        {"/usr/bin/env", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"http://", false},
        {pdf, true},
        {QUrl::fromLocalFile(pdf).toString(), true},
        {runnablePdf, false},
        {script, false},
        {launcher, false},
        {dir.path(), false},
        {dir.path() + "/absent.pdf", false},
        {"manual.pdf", false}, // relative: depends on the current folder
    };
    // Only validity is compared: each refused target gives an invalid URL. Streaming the target
    // names the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(SafeLinkTarget(c.target).isValid(), c.opened) << c.target.toStdString();
}

TEST(LinkLabel, RefusesAnExecutablePathAndRunsItsHandlerWithoutAddress) {
    DesktopSpy desktop;
    TLink link(QStringLiteral("Visit us on the web"));
    QSignalSpy clicked(&link, &TLink::clicked);

    // An executable path, plain or as a file URL, makes Click return false without reaching the
    // desktop.
    link.SetURL(QStringLiteral("/usr/bin/xterm"));
    EXPECT_FALSE(link.Click());
    link.SetURL(QStringLiteral("file:///bin/sh"));
    EXPECT_FALSE(link.Click());
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_EQ(clicked.count(), 0); // a refused address does not fall back to the handler

    link.SetURL(QStringLiteral("https://www.vintaro.com"));
    EXPECT_TRUE(link.Click());
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], QUrl(QStringLiteral("https://www.vintaro.com")));

    // With no address, Click returns false yet emits clicked, so the label works as a plain
    // button. The count of one shows the two refusals above did not emit it.
    link.SetURL(QString());
    EXPECT_FALSE(link.Click());
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(link.font().underline());
}

// ---------------------------------------------------------------- help

TEST(HelpTopics, OpenFromTheHelpFolderAndDoNothingWithoutIt) {
    TempSettings settings;
    DesktopSpy desktop;
    THelp help;
    // Only the base name counts: the folder is looked up as ZEN60_32 in the data folder, whatever
    // directory the given name carries. It does not exist yet, so ChmFile stays empty and every
    // topic returns 0.
    help.SetChmFile(QStringLiteral("/other/place/ZEN60_32.hlp"));
    EXPECT_TRUE(help.ChmFile().isEmpty());
    EXPECT_EQ(help.HelpTopic(QStringLiteral("contents")), 0);

    const QString folder = dataFolder(settings) + QStringLiteral("/ZEN60_32");
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/Program_Setup.htm"));
    help.SetChmFile(QStringLiteral("/other/place/ZEN60_32.hlp"));
    EXPECT_EQ(help.ChmFile(), QDir::cleanPath(folder));

    // HelpTopic returns 1 when the topic's .htm file exists and goes to the desktop, and 0
    // otherwise. A given extension becomes .htm, so the first two calls open the same file, which
    // makes two recorded URLs.
    EXPECT_EQ(help.HelpTopic(QStringLiteral("Program_Setup")), 1);
    EXPECT_EQ(help.HelpTopic(QStringLiteral("Program_Setup.chm")), 1); // extension replaced
    EXPECT_EQ(help.HelpTopic(QStringLiteral("Selecting_Device_Type")), 0);
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened[0],
              QUrl::fromLocalFile(folder + QStringLiteral("/Program_Setup.htm")));

    // A name whose folder is missing keeps the one in use.
    help.SetChmFile(QStringLiteral("Other.hlp"));
    EXPECT_EQ(help.ChmFile(), QDir::cleanPath(folder));
}

// ---------------------------------------------------------------- documents

TEST(PdfDocuments, ViewerFileAndMissingFileMessages) {
    TempSettings settings;
    DesktopSpy desktop;
    MessageAnswers answers;
    // StubPath puts stub commands first on the search path. This xdg-mime stub names a desktop
    // entry for PDF documents, which counts as an installed viewer.
    StubPath path;
    path.add("xdg-mime", "echo okular.desktop");
    writeFile(dataFolder(settings) + QStringLiteral("/KX-ZEN60MAN.PDF"));

    OpenPdfDocument(QStringLiteral("KX-ZEN60MAN.PDF"));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened[0].toLocalFile().endsWith(QStringLiteral("/KX-ZEN60MAN.PDF")));
    EXPECT_TRUE(answers.shown().isEmpty());

    // The quick start guide has no file name: never the program folder itself.
    OpenPdfDocument(QString());
    // An empty name gives the same error message as an absent file, and nothing further reaches
    // the desktop.
    EXPECT_EQ(answers.lastText(), QStringLiteral("PDF File not found!"));
    EXPECT_EQ(answers.shown().last().kind, TMsgDlgType::mtError);
    OpenPdfDocument(QStringLiteral("KX-ZEN60BR.PDF"));
    EXPECT_EQ(answers.lastText(), QStringLiteral("PDF File not found!"));
    EXPECT_EQ(desktop.opened.size(), 1);

    // No program for PDF documents.
    path.add("xdg-mime", "exit 0");
    answers.clear();
    // xdg-mime now prints nothing, so no viewer is found. The viewer message replaces the open
    // even though the file exists.
    OpenPdfDocument(QStringLiteral("KX-ZEN60MAN.PDF"));
    EXPECT_EQ(answers.texts(),
              QStringList{
                  QStringLiteral("This option requires a PDF viewer to be installed on your PC.")});
    EXPECT_EQ(desktop.opened.size(), 1);
}

// ---------------------------------------------------------------- mail

TEST(Mail, HandsTheMessageToXdgEmailAsAnArgumentList) {
    // The xdg-email stub writes each argument it receives on its own line to a file, so the test
    // reads back exactly the argument list the mail call passed.
    QTemporaryDir record;
    const QString argsFile = record.path() + QStringLiteral("/args");
    StubPath path;
    path.add("xdg-email",
             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile.toLocal8Bit() + "'");
    MessageAnswers answers;

    const QString attachment = QStringLiteral("/tmp/KX-ZEN60 PROJECT Parameters.pdf");
    // Subject and body contain shell characters, yet they arrive unchanged as single arguments, so
    // no shell command line takes part. A result of 0 means success, with no message.
    EXPECT_EQ(SendMapiMail(QStringLiteral("Report; rm -rf ~"), QStringLiteral("See $HOME"),
                           attachment, QStringLiteral("service@vintaro.com")),
              0);
    QFile file(argsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"--subject", "Report; rm -rf ~", "--body", "See $HOME", "--attach",
                           attachment, "service@vintaro.com"}));
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST(Mail, ArgumentsLeaveOutWhatIsNotGiven) {
    // Empty subject, body and recipient are left out. A recipient that begins like an option is
    // passed as a mailto: URL, so it cannot be read as an option.
    EXPECT_EQ(MailArguments({}, {}, QStringLiteral("/tmp/a.pdf"), {}),
              (QStringList{"--attach", "/tmp/a.pdf"}));
    EXPECT_EQ(MailArguments({}, {}, {}, QStringLiteral("--help")), QStringList{"mailto:--help"});
}

TEST(Mail, FailuresAndAMissingToolAreReported) {
    MessageAnswers answers;
    {
        // An empty StubPath leaves no xdg-email to find: the call returns 1 and says mail is not
        // available.
        StubPath empty;
        EXPECT_EQ(SendMapiMail({}, {}, QStringLiteral("/tmp/a.pdf"), {}), 1);
        EXPECT_EQ(answers.texts(),
                  QStringList{QStringLiteral("E-Mail function [MAPI] is not available.")});
    }
    struct Case {
        int exitCode;
        int result;
        QString text; // empty: no message
    };
    const Case cases[] = {
        {2, 11, "Error detected while sending mail [ATTACHMENT NOT FOUND]"},
        {1, 17, "Error detected while sending mail [INVALID MESSAGE]"},
        {4, 7, "Error detected while sending mail [UNKNOWN]"},
        {5, 6, "Error detected while sending mail [ACCESS DENIED]"},
        {3, 1, "E-Mail function [MAPI] is not available."},
    };
    // Each xdg-email exit code maps to a result and a message; for example, exit 2 gives 11 with
    // ATTACHMENT NOT FOUND, and exit 3 gives 1 like a missing tool. Each case gets a fresh
    // StubPath with its own stub.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitCode);
        StubPath path;
        path.add("xdg-email", "exit " + QByteArray::number(c.exitCode));
        answers.clear();
        EXPECT_EQ(SendMapiMail({}, {}, QStringLiteral("/tmp/a.pdf"), {}), c.result);
        EXPECT_EQ(answers.texts(), QStringList{c.text});
    }
    // Known results have names, and any other result falls back to UNKNOWN, as 99 shows; 7 is
    // itself named UNKNOWN.
    EXPECT_EQ(MailResultName(7), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(MailResultName(16), QStringLiteral("NO MESSAGES / BAD RECIPIENT"));
    EXPECT_EQ(MailResultName(99), QStringLiteral("UNKNOWN"));
}

// The trend report of the recorder window: its connection state ("DEMO
// MODE" during the demo), the chart picture at 750 x 275 through a folder
// only this user can enter, the six cursor values in cursor mode only, the
// nodes on a network only; its PDF export, preview and e-mail; and the CSV
// command with its refusals, its extension rule and its replace question.

#include "TrenderFixture.h"

#include "DemoValues.h"
#include "DesktopOpen.h"
#include "ReportOutput.h"
#include "StripChart.h"
#include "StubPath.h"
#include "TrendCsvTarget.h"
#include "TrendReport.h"
#include "UserInformation2.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

namespace {

class TrenderReport : public TrenderFixture {
protected:
    void SetUp() override {
        TrenderFixture::SetUp();
        // Demo values come from the fixture's generator with its fixed seed, so each run draws the
        // same numbers; TearDown unhooks it before the member is destroyed.
        SetDemoRandomGenerator(&random);
        TrendBuffer().ResetTrendBuffer();
        // The angle brackets let the tests tell plain fields, printed as typed, from signal names,
        // which the report HTML-escapes.
        ProjectName = QStringLiteral("Pump <3>");
        UserName = QStringLiteral("R. Field");
        // With no project file, the CSV proposal falls back to this project name, giving "Pump
        // <3>.CSV".
        ProjectFileName.clear();
    }
    // Undoes SetUp and then runs the base TearDown, so the next test starts with no demo
    // generator, an empty trend buffer and blank project and user names.
    void TearDown() override {
        SetDemoRandomGenerator(nullptr);
        TrendBuffer().ResetTrendBuffer();
        ProjectName.clear();
        UserName.clear();
        TrenderFixture::TearDown();
    }
    // The demo with ticks of the test's own; the window's timer stays out
    // of the way.
    void runDemo(int ticks) {
        // The demo is started with the link offline.
        OnlineFlag = 0;
        showWindow();
        form->DemoModeClick();
        // An hour-long interval keeps the window's own timer from firing, so the number of chart
        // points depends only on the ticks driven below.
        form->DemoTimer.setInterval(3600 * 1000);
        for (int tick = 0; tick < ticks; ++tick)
            form->DemoTimerTimer();
    }
    // The demo on its own timer until the chart has so many points.
    void runDemoTimer(int points) {
        OnlineFlag = 0;
        showWindow();
        form->DemoModeClick();
        // The wait is bounded at 20 s; processEvents runs for at most 20 ms per pass so the demo
        // timer can fire between checks.
        const QDeadlineTimer deadline(20000);
        while (form->OSC1->PointCount() < points && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // A fatal failure here returns only from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_GE(form->OSC1->PointCount(), points);
    }
    // The cells of the report's lines, column by column.
    static QStringList column(const TReportContent& content, int index) {
        QStringList out;
        for (const TReportLine& line : content.lines)
            out << (index >= 0 ? line.cells.at(static_cast<std::size_t>(index))
                               : line.cells.back());
        return out;
    }

    // Seed 42 makes the demo values the same on every run.
    QRandomGenerator random{42};
};

TEST_F(TrenderReport, DuringTheDemoItSaysDemoModeAndCarriesTheChart) {
    runDemo(20);
    const TTrendReportData data = form->TrendReportData();
    EXPECT_EQ(data.onlineLabel, "DEMO MODE");
    // The chart is captured at 750 x 275 pixels in both the data and the finished content.
    EXPECT_EQ(data.chart.size(), QSize(750, 275));
    EXPECT_FALSE(data.network);
    EXPECT_FALSE(data.cursorMode);
    const TReportContent content = TrendReportContent(data);
    EXPECT_EQ(content.title, "Trend Report");
    EXPECT_EQ(content.pictureCaption, "Trend Chart");
    EXPECT_EQ(content.picture.size(), QSize(750, 275));
    bool demo = false;
    // Looks for the demo label in any field, without relying on its position.
    for (const TReportField& field : content.fields)
        demo = demo || field.value == "DEMO MODE";
    EXPECT_TRUE(demo);
    EXPECT_EQ(content.fields.front().value, "Pump <3>") << "plain fields print as typed";
    EXPECT_EQ(content.header.size(), 2u) << "no node column on a single link";
    EXPECT_EQ(column(content, 1), (QStringList{"1:", "2:", "3:", "4:", "5:", "6:"}));
    // Signal names are HTML-escaped in the cells, unlike the plain fields above.
    EXPECT_EQ(column(content, 2).at(0), form->Signal[1]->currentText().toHtmlEscaped());
    EXPECT_EQ(column(content, 2).at(5), form->Signal[6]->currentText().toHtmlEscaped());
    EXPECT_EQ(column(content, -1), QStringList(6, QString())) << "no cursor values in plot mode";
    // The colour swatch of channel 1 is its chart colour.
    EXPECT_TRUE(column(content, 0).at(0).contains(form->OSC1->ChannelColor(6).name()));
    // Stopped, and offline without the demo, it says so.
    form->StopBClick();
    // Once stopped, the demo is over and OnlineFlag is 0, so the label falls back to "OFFLINE".
    EXPECT_EQ(form->TrendReportData().onlineLabel, "OFFLINE");
}

TEST_F(TrenderReport, OnlineItSaysOnline) {
    goOnline();
    showWindow();
    EXPECT_EQ(form->TrendReportData().onlineLabel, "ONLINE");
}

TEST_F(TrenderReport, OnANetworkItNamesEachChannelsNode) {
    goOnline();
    // The multi-drop Modbus TCP option turns the link into a network, which adds the node column
    // to the report.
    setup->optModbTcp_Mult->setChecked(true);
    setup->open_communications();
    ASSERT_TRUE(setup->IsMultiDrop());
    // Marks the network as scanned with nodes 1 and 2 present, so the node lists offer those two.
    NetworkScanned = 1;
    NetworkNodes[1].NODE_ID = true;
    NetworkNodes[2].NODE_ID = true;
    showWindow();
    for (int n = 1; n <= 6; ++n)
        form->Node[n]->setCurrentIndex(n % 2);
    const TReportContent content = TrendReportContent(form->TrendReportData());
    // The network globals are reset before any ASSERT can end the test, so later tests never see a
    // scanned network.
    NetworkScanned = 0;
    NetworkNodes[1].NODE_ID = false;
    NetworkNodes[2].NODE_ID = false;
    ASSERT_EQ(content.header.size(), 3u);
    EXPECT_EQ(content.header.at(1).caption, "Network Node");
    EXPECT_EQ(column(content, 3), (QStringList{"Node 002", "Node 001", "Node 002", "Node 001",
                                               "Node 002", "Node 001"}));
}

TEST_F(TrenderReport, InCursorModeItCarriesTheSixCursorValues) {
    runDemo(5);
    form->StopBClick();
    form->OSC1->SetTool(StripChart::Tool::Cursor);
    for (int n = 1; n <= 6; ++n)
        form->SC[n]->setText(QStringLiteral("%1: %2.5 A").arg(n).arg(n));
    // A channel without a cursor value shows "-", and the report passes it through unchanged.
    form->SC[6]->setText(QStringLiteral("6: -"));
    const TReportContent content = TrendReportContent(form->TrendReportData());
    EXPECT_EQ(column(content, -1), (QStringList{"1.5 A", "2.5 A", "3.5 A", "4.5 A", "5.5 A", "-"}));
}

TEST_F(TrenderReport, TheInformationLinesOfTheTrendInformationWindowArePrinted) {
    TUserInformation2 information;
    // The global points at a local window; it is reset before the window leaves scope so no later
    // code reaches a dead object.
    UserInformation2 = &information;
    information.SetText(QStringLiteral("Motor 7\nafter bearing change"));
    runDemo(1);
    const TReportContent content = TrendReportContent(form->TrendReportData());
    UserInformation2 = nullptr;
    // Each line of the window's text becomes one information entry.
    EXPECT_EQ(content.information, (QStringList{"Motor 7", "after bearing change"}));
}

// "Trend Information" shows the window modally for editing; what is typed
// there, kept by either button, is what the report prints.
struct TrendInformationCase {
    // Used as the test name suffix and by PrintTo.
    const char* name;
    bool windowExists; // the program made the window at start
    bool accept;       // "&Accept", else "&Cancel"
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const TrendInformationCase& c, std::ostream* os) {
    *os << c.name;
}

class TrenderTrendInformation : public TrenderReport,
                                public ::testing::WithParamInterface<TrendInformationCase> {
protected:
    void TearDown() override {
        // The hooks capture test locals by reference, so they are cleared before those locals are
        // gone; FreeInstance handles the window whether the test made it or Comments1 did.
        TUserInformation2::SetAnswerHook({});
        FreeInstance(UserInformation2);
        TrenderReport::TearDown();
    }
};

TEST_P(TrenderTrendInformation, IsTypedInTheModalWindowAndPrinted) {
    const TrendInformationCase& c = GetParam();
    // Without this, UserInformation2 starts null and Comments1 must make the window itself.
    if (c.windowExists)
        UserInformation2 = new TUserInformation2;
    runDemo(1);
    int shown = 0;
    // Called with the window when it is shown; it checks the edit mode, types two lines and
    // presses one of the two buttons.
    TUserInformation2::SetAnswerHook([&](TUserInformation2& window) {
        ++shown;
        EXPECT_TRUE(window.isModal());
        EXPECT_EQ(window.windowTitle(), "Report Information");
        EXPECT_FALSE(window.USERBLOCK->isReadOnly());
        EXPECT_FALSE(window.F3OK->isHidden());
        EXPECT_FALSE(window.ESCCANCEL->isHidden());
        EXPECT_TRUE(window.CloseB->isHidden());
        window.USERBLOCK->setFocus();
        QTest::keyClicks(window.USERBLOCK, "Motor 7");
        // Return splits the typed text into the two expected lines.
        QTest::keyClick(window.USERBLOCK, Qt::Key_Return);
        QTest::keyClicks(window.USERBLOCK, "after bearing change");
        (c.accept ? window.F3OK : window.ESCCANCEL)->click();
    });
    form->Comments1->trigger();
    // One trigger shows the window exactly once.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(form->PrepareReport().information, (QStringList{"Motor 7", "after bearing change"}));
    // Shown again, the window still holds the text.
    TUserInformation2::SetAnswerHook([](TUserInformation2& window) { window.F3OK->click(); });
    form->Comments1->trigger();
    EXPECT_EQ(form->PrepareReport().information, (QStringList{"Motor 7", "after bearing change"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TrenderTrendInformation,
                         ::testing::Values(TrendInformationCase{"Accepted", true, true},
                                           TrendInformationCase{"Cancelled", true, false},
                                           TrendInformationCase{"WindowMadeFirst", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrendCursorValue, TheChannelNumberIsLeftOut) {
    EXPECT_EQ(TrendCursorValueText("3: 12.5 A"), "12.5 A");
    EXPECT_EQ(TrendCursorValueText("4: -"), "-");
    // A bare "5:" gives an empty value.
    EXPECT_EQ(TrendCursorValueText("5:"), "");
    // Only the first ": " separates the channel number, so colons inside the value survive.
    EXPECT_EQ(TrendCursorValueText("1: 10:30 h"), "10:30 h");
}

TEST_F(TrenderReport, TheChartPictureGoesThroughAFolderOnlyThisUserCanEnter) {
    // The timer-driven demo is used here so the chart holds real points, at least 8, before the
    // picture is taken.
    ASSERT_NO_FATAL_FAILURE(runDemoTimer(8));
    form->StopBClick();
    const auto folder = NewTrendChartFolder();
    ASSERT_TRUE(folder);
    const QFileInfo info(folder->path());
    // The folder's parent must be the fixture's temporary folder.
    EXPECT_EQ(info.dir().canonicalPath(), QDir(temp.path()).canonicalPath())
        << "inside the temporary folder";
    // Every group and other bit must be clear, so only the owner can enter the folder.
    EXPECT_EQ(info.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                   QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    const QImage picture = TrendChartPicture(*form->OSC1, folder->path());
    // The PNG is read back from disk with QImageReader, which checks the written file's format and
    // size apart from the returned image.
    const QString file = QDir(folder->path()).filePath("KX-ZEN60TRDCHART.PNG");
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.size(), QSize(750, 275));
    EXPECT_EQ(picture.size(), QSize(750, 275));
    // The picture shows the chart: the demo's lines (coloured; grid, axes and
    // background are grey) across the points' time.
    int columns = 0;
    for (int x = 0; x < picture.width(); ++x) {
        bool coloured = false;
        for (int y = 0; y < picture.height() && !coloured; ++y)
            coloured = picture.pixelColor(x, y).hsvSaturation() > 150;
        columns += coloured;
    }
    // More than 20 columns with colour means the lines run across the chart, not just a few dots.
    EXPECT_GT(columns, 20);
    // The folder goes with its picture once the report has it.
    TrendReportContent(form->TrendReportData());
    // `folder` is still held here, so a count of 1 means the report calls leave no other
    // zolan-trend- folder behind.
    EXPECT_EQ(QDir(temp.path()).entryList({"zolan-trend-*"}, QDir::Dirs).size(), 1)
        << "only the folder still held here";
}

TEST_F(TrenderReport, WithoutAPictureFileTheReportHasNoChartAndSaysNothing) {
    runDemo(2);
    // Both a path that does not exist and an empty path give a null image, not an error.
    EXPECT_TRUE(TrendChartPicture(*form->OSC1, temp.filePath("missing/folder")).isNull());
    EXPECT_TRUE(TrendChartPicture(*form->OSC1, QString()).isNull());
    // TempFolder and TMPDIR both point to folders that do not exist, so no chart folder can be
    // made.
    TempFolder = temp.filePath("missing");
    const QString oldTmp = QString::fromLocal8Bit(qgetenv("TMPDIR"));
    qputenv("TMPDIR", temp.filePath("also-missing").toLocal8Bit());
    const TTrendReportData data = form->TrendReportData();
    // TMPDIR is put back before any check can fail.
    qputenv("TMPDIR", oldTmp.toLocal8Bit());
    EXPECT_TRUE(data.chart.isNull());
    // A missing chart is silent: no message box is shown.
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(TrenderReport, PdfExportWritesTheChosenFileWithTheChart) {
    runDemo(30);
    chosenFile = temp.filePath("trend"); // without its extension
    form->ExportButtons.value("PDF")->click();
    // Exactly one file dialog was asked for, proposing the default project name with " Trend.pdf".
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].title, "Export to PDF");
    EXPECT_EQ(dialogs.requests()[0].fileName, "KX-ZEN60 PROJECT Trend.pdf");
    // The chosen name had no extension, so ".pdf" was added.
    QFile file(temp.filePath("trend.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every PDF file starts with the "%PDF-" signature.
    EXPECT_EQ(file.read(5), "%PDF-");
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.lastText());
    // Cancelled: nothing is written.
    chosenFile.clear();
    // An empty chosen file stands for a cancelled dialog, so the default-named HTML file must not
    // appear.
    form->ExportButtons.value("HTM")->click();
    EXPECT_FALSE(QFile::exists(temp.filePath("KX-ZEN60 PROJECT Trend.html")));
}

TEST_F(TrenderReport, PreviewAndExportCommandsReachTheReport) {
    runDemo(3);
    QString title;
    // The hook receives the preview dialog in place of showing it and records its title.
    SetReportPreviewHook([&title](QPrintPreviewDialog& dialog) { title = dialog.windowTitle(); });
    form->Preview->click();
    SetReportPreviewHook({});
    EXPECT_EQ(title, "Trend Report");
    form->Export1->trigger();
    // The Export menu command only switches to the export tab.
    EXPECT_EQ(form->MainPageControl->tabText(form->MainPageControl->currentIndex()),
              "Export / E-Mail");
}

TEST_F(TrenderReport, MailHandsTheTrendPdfToTheMailProgram) {
    QTemporaryDir record;
    const QString argsFile = record.filePath("args");
    StubPath path;
    path.add("xdg-email",
             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile.toLocal8Bit() + "'");
    runDemo(3);
    form->CreateMail->click();
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.lastText());
    QFile args(argsFile);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty entry after the final newline.
    const QStringList lines = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    // The PDF is the only thing handed over: no subject, body or recipient.
    ASSERT_EQ(lines.size(), 2) << qPrintable(lines.join('|'));
    EXPECT_EQ(lines.at(0), "--attach");
    EXPECT_TRUE(lines.at(1).endsWith("/KX-ZEN60 PROJECT Trend.pdf")) << qPrintable(lines.at(1));
    // After the hand-over the mail status is back to "-" and the button is enabled again.
    EXPECT_EQ(form->MAILSTAT->text(), "-");
    EXPECT_TRUE(form->CreateMail->isEnabled());
}

TEST_F(TrenderReport, AfterAnEMailPdfExportsOpenTheFile) {
    QList<QUrl> opened;
    // Records each URL in place of opening it and reports success.
    SetDesktopOpenHook([&](const QUrl& url) {
        opened << url;
        return true;
    });
    // The hook is removed even when an ASSERT ends the test early.
    const auto restore = qScopeGuard([] { SetDesktopOpenHook({}); });
    chosenFile = temp.filePath("trend");
    runDemo(3);
    form->ExportButtons.value("PDF")->click();
    ASSERT_TRUE(QFile::exists(temp.filePath("trend.pdf")));
    // Before any e-mail was made, a PDF export opens nothing.
    EXPECT_TRUE(opened.isEmpty()) << "not before an e-mail was made";
    {
        StubPath path;
        // A mail program that succeeds without doing anything.
        path.add("xdg-email", "exit 0");
        form->CreateMail->click();
    }
    // The PDF made for the mail is not opened, only later exports.
    EXPECT_TRUE(opened.isEmpty()) << "the mail's own PDF is not opened";
    form->ExportButtons.value("PDF")->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(temp.filePath("trend.pdf")));
    // Only PDFs are opened.
    form->ExportButtons.value("HTM")->click();
    EXPECT_EQ(dialogs.requests().last().title, "Export to HTML");
    EXPECT_TRUE(QFile::exists(temp.filePath("trend.html")));
    // The HTML export is written but not opened, so the count stays at 1.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(TrenderReport, MailWithoutATemporaryFolderSendsNothingAndSaysSo) {
    QTemporaryDir record;
    const QString marker = record.filePath("called");
    StubPath path;
    // The stub only leaves a marker, which shows whether the mail program was started at all.
    path.add("xdg-email", "touch '" + marker.toLocal8Bit() + "'");
    runDemo(1);
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // With TMPDIR missing, the PDF attachment cannot be written.
    qputenv("TMPDIR", temp.filePath("not-there").toLocal8Bit());
    form->CreateMail->click();
    qputenv("TMPDIR", oldTmp);
    EXPECT_FALSE(QFile::exists(marker)) << "no mail without its attachment";
    // Exactly one message, the export error, and no other.
    EXPECT_EQ(answers.texts(), QStringList{ReportExportErrorText});
    EXPECT_EQ(form->MAILSTAT->text(), "-");
    EXPECT_TRUE(form->CreateMail->isEnabled());
}

// ---------------------------------------------------------------- CSV

struct CsvRefusalCase {
    const char* name;
    // Sets TrendActive, so the recorder counts as running.
    bool running;
    // Stores one empty sample, so the buffer is not empty.
    bool samples;
    // The exact warning text expected.
    const char* message;
};

void PrintTo(const CsvRefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class TrenderCsvRefusal : public TrenderReport,
                          public ::testing::WithParamInterface<CsvRefusalCase> {};

TEST_P(TrenderCsvRefusal, WarnsAndAsksForNoFile) {
    const CsvRefusalCase& c = GetParam();
    OnlineFlag = 0;
    showWindow();
    // In the running case the buffer also holds a sample, so the refusal comes from the run and
    // not from an empty buffer.
    if (c.samples)
        TrendBuffer().StoreSample({}, 46000.5);
    TrendActive = c.running ? 1 : 0;
    form->CSV->click();
    EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(answers.shown().front().kind, TMsgDlgType::mtWarning);
    // The refusal comes before the file dialog, so no dialog is shown.
    EXPECT_EQ(dialogsShown, 0);
    TrendActive = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrenderCsvRefusal,
    ::testing::Values(CsvRefusalCase{"DuringARun", true, true,
                                     "Stop Trend Recorder first to save data."},
                      CsvRefusalCase{"EmptyBuffer", false, false, "No data available."}),
    [](const auto& info) { return std::string(info.param.name); });

class TrenderCsv : public TrenderReport {
protected:
    // Channel 1 gets a signal and the buffer gets two rows; the existing comments give the scale:
    // 1205000 stands for 120.5.
    void SetUp() override {
        TrenderReport::SetUp();
        OnlineFlag = 0;
        showWindow();
        selectSignal(1, rowInBlock(1, 0));
        TrendValues values{};
        values[1] = 1205000; // 120.5
        values[6] = -25000;  // -2.5
        TrendBuffer().StoreSample(values, 46000.5);
        // The second sample is 1.0 / 86400 after the first.
        TrendBuffer().StoreSample(values, 46000.5 + 1.0 / 86400);
    }
    static QStringList lines(const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Read as Latin-1 and split on CRLF; a file that cannot be opened gives an empty list,
        // which the size checks then catch.
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }
    const TFileDialogRequest& lastDialog() const { return dialogs.requests().last(); }
};

TEST_F(TrenderCsv, DataTxtIsSavedAsDataCsvWithTheSpecifiedColumns) {
    chosenFile = temp.filePath("data.txt");
    form->CSV->click();
    ASSERT_FALSE(dialogs.requests().isEmpty());
    // The title ends with a space.
    EXPECT_EQ(lastDialog().title, "Save CSV ");
    // The filter is in description|pattern| form.
    EXPECT_EQ(lastDialog().filter, "KX-ZEN60 Trend Recorder Files (*.CSV)|*.CSV|");
    EXPECT_EQ(lastDialog().fileName, "Pump <3>.CSV");
    // The changed extension is reported with TrendExtensionWarning, and data.txt itself is never
    // written.
    EXPECT_EQ(answers.texts(), QStringList{TrendExtensionWarning});
    EXPECT_FALSE(QFile::exists(temp.filePath("data.txt")));
    const QStringList got = lines(temp.filePath("data.CSV"));
    ASSERT_GE(got.size(), 4);
    QString head = QStringLiteral("Time");
    for (int n = 1; n <= 6; ++n)
        head += QStringLiteral(",S%1 : ").arg(n) + form->Signal[n]->currentText();
    EXPECT_EQ(got.at(0), head);
    // An empty line follows the header, so data rows start at index 2.
    EXPECT_EQ(got.at(1), "");
    const QStringList fields = got.at(2).split(',');
    ASSERT_EQ(fields.size(), 7);
    // Values are right-aligned in 8 characters with two decimals: 120.5 gives "  120.50", a zero
    // channel gives "    0.00" and -2.5 gives "   -2.50".
    EXPECT_EQ(fields.at(1), "  120.50");
    EXPECT_EQ(fields.at(2), "    0.00");
    EXPECT_EQ(fields.at(6), "   -2.50");
    // One time field plus six channel values gives 7 fields in the second row too.
    EXPECT_EQ(got.at(3).split(',').size(), 7);
}

TEST_F(TrenderCsv, AnExistingFileIsReplacedOnlyOnYes) {
    chosenFile = temp.filePath("kept.CSV");
    {
        QFile old(chosenFile);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Queues the reply to the replace question.
    answers.push(mrNo);
    form->CSV->click();
    ASSERT_EQ(answers.shown().size(), 1);
    // The two sentences of the question are joined by "\r", and No is the default button.
    EXPECT_EQ(answers.shown().front().text,
              chosenFile + " already exists!\rDo you want to replace it?");
    EXPECT_EQ(answers.shown().front().defaultButton, mbNo);
    // That question is the only one: the dialog does not ask as well.
    ASSERT_EQ(dialogs.requests().size(), 1);
    // The file dialog is asked not to check for overwriting, so the user is asked only once.
    EXPECT_FALSE(DialogAsksToReplace(lastDialog()));
    EXPECT_EQ(lines(chosenFile), QStringList{"old"});
    answers.push(mrYes);
    form->CSV->click();
    // After Yes the old content is replaced by a new CSV with its header.
    EXPECT_TRUE(lines(chosenFile).at(0).startsWith("Time,S1 : "));
    // Cancelled: no message, no file.
    chosenFile.clear();
    const qsizetype before = answers.shown().size();
    form->CSV->click();
    // Cancelling the dialog adds no message.
    EXPECT_EQ(answers.shown().size(), before);
}

// ---------------------------------------------------------------- CSV names

struct CsvNameCase {
    const char* name;
    // The name as chosen in the file dialog.
    const char* chosen;
    // The name the CSV is written to.
    const char* target;
    // Whether an existing extension other than exactly ".CSV" was replaced.
    bool warning;
};

void PrintTo(const CsvNameCase& c, std::ostream* os) {
    *os << c.name;
}

class TrendCsvName : public ::testing::TestWithParam<CsvNameCase> {};

TEST_P(TrendCsvName, EndsInCsv) {
    const TTrendCsvTarget target = TrendCsvTarget(QString::fromUtf8(GetParam().chosen));
    EXPECT_EQ(target.fileName, QString::fromUtf8(GetParam().target));
    EXPECT_EQ(target.extensionChanged, GetParam().warning);
}

// The cases cover these rules: no extension gets ".CSV" without a warning; ".csv" in lower case, a
// trailing dot and "txt" are replaced with a warning; only the last suffix of "a.b.txt" changes;
// dots in folder names are ignored; ".data" counts as having no extension; an empty name stays
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrendCsvName,
    ::testing::Values(CsvNameCase{"Csv", "/t/data.CSV", "/t/data.CSV", false},
                      CsvNameCase{"Txt", "/t/data.txt", "/t/data.CSV", true},
                      CsvNameCase{"LowerCase", "/t/data.csv", "/t/data.CSV", true},
                      CsvNameCase{"None", "/t/data", "/t/data.CSV", false},
                      CsvNameCase{"TrailingDot", "/t/data.", "/t/data.CSV", true},
                      CsvNameCase{"DottedFolder", "/t/v1.2/data", "/t/v1.2/data.CSV", false},
                      CsvNameCase{"TwoDots", "/t/a.b.txt", "/t/a.b.CSV", true},
                      CsvNameCase{"HiddenName", "/t/.data", "/t/.data.CSV", false},
                      CsvNameCase{"Nothing", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrendCsvProposal, ProjectFileThenProjectNameThenTheDefault) {
    // The project file's base name is kept in its own folder, with ".CSV" in place of the project
    // extension.
    EXPECT_EQ(TrendCsvProposal("/p/motor 7.KX-ZEN60", "Pump"), "/p/motor 7.CSV");
    EXPECT_EQ(TrendCsvProposal("", "Pump"), "Pump.CSV");
    // With neither a project file nor a project name, the fixed default name is used.
    EXPECT_EQ(TrendCsvProposal("", ""), "KX-ZEN60 PROJECT.CSV");
}

} // namespace

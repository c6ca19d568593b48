// A report's picture (the trend report's chart) in every output: each export
// carries it at its own pixels (PDF, workbook, RTF, HTML) or shows it on the
// page (the page pictures), under its caption, between the title band and
// the table; a picture wider than the page is scaled down to the page.

#include "ReportFixture.h"

#include "ReportDocument.h"
#include "ReportExport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

const QColor Marker(255, 0, 255); // a colour nothing else of a report has
const QSize PictureSize(750, 275);

struct PictureCase {
    TReportFormat format;
    const char* name;
    const char* extension;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a tool and gives its standard output ("" when it failed).
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// The pictures a written file holds, decoded.
QList<QImage> picturesIn(TReportFormat format, const QString& file) {
    QList<QImage> out;
    switch (format) {
    case TReportFormat::Pdf: {
        // poppler's pdfimages, apart from the writer: every embedded picture.
        QTemporaryDir folder;
        run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), file, folder.filePath("img")});
        for (const QString& name : QDir(folder.path()).entryList({"img*.png"}, QDir::Files))
            out << QImage(folder.filePath(name));
        break;
    }
    case TReportFormat::Xlsx: {
        const QByteArray hex =
            run(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\n"
                                "[print(z.read(n).hex()) for n in z.namelist() "
                                "if n.startswith('xl/media/')]"),
                 file});
        for (const QByteArray& line : hex.split('\n'))
            if (!line.isEmpty())
                out << QImage::fromData(QByteArray::fromHex(line));
        break;
    }
    case TReportFormat::Rtf: {
        const QString text = QString::fromLatin1(readAll(file));
        const QRegularExpression pict(
            QStringLiteral("\\\\pict\\\\pngblip[^ \\n]*\\n([0-9a-f\\n]+)}"));
        for (auto it = pict.globalMatch(text); it.hasNext();) {
            QString digits = it.next().captured(1);
            digits.remove(QLatin1Char('\n'));
            out << QImage::fromData(QByteArray::fromHex(digits.toLatin1()));
        }
        break;
    }
    case TReportFormat::Html: {
        const QString text = QString::fromUtf8(readAll(file));
        const QRegularExpression img(QStringLiteral("src=\"data:image/png;base64,([^\"]+)\""));
        for (auto it = img.globalMatch(text); it.hasNext();)
            out << QImage::fromData(QByteArray::fromBase64(it.next().captured(1).toLatin1()));
        break;
    }
    default:
        break;
    }
    return out;
}

// The marker colour, give or take what a lossy picture format makes of it.
bool isMarker(const QColor& c) {
    return c.red() > 230 && c.green() < 30 && c.blue() > 230;
}

int markerPixels(const QImage& page) {
    int count = 0;
    const QImage image = page.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            count += isMarker(image.pixelColor(x, y));
        }
    return count;
}

class ReportPictureTest : public ReportFixture {
protected:
    static QImage picture(QSize size = PictureSize) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Marker);
        return image;
    }
    static TReportContent content(const QImage& image) {
        TReportContent c;
        c.title = QStringLiteral("Trend Report");
        c.fields = {{QStringLiteral("Project:"), QStringLiteral("Pump 3")}};
        c.pictureCaption = QStringLiteral("Trend Chart");
        c.picture = image;
        c.columnWidths = {1, 3};
        c.header = {{QStringLiteral("Signals"), 2}};
        c.lines = {{{QStringLiteral("1:"), QStringLiteral("Unit Temperature")}, false}};
        c.footer = QStringLiteral("footer");
        return c;
    }
    QTemporaryDir folder;
};

class EachDataFormat : public ReportPictureTest,
                       public ::testing::WithParamInterface<PictureCase> {};

TEST_P(EachDataFormat, CarriesThePictureAtItsOwnPixels) {
    const QString file = folder.filePath(QStringLiteral("report") + GetParam().extension);
    ASSERT_TRUE(WriteReport(content(picture()), GetParam().format, file));
    const QList<QImage> pictures = picturesIn(GetParam().format, file);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures.front().size(), PictureSize);
    EXPECT_TRUE(isMarker(pictures.front().pixelColor(100, 100)));

    // Without a picture the file holds none.
    const QString plain = folder.filePath(QStringLiteral("plain") + GetParam().extension);
    ASSERT_TRUE(WriteReport(content(QImage()), GetParam().format, plain));
    EXPECT_TRUE(picturesIn(GetParam().format, plain).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ReportPicture, EachDataFormat,
                         ::testing::Values(PictureCase{TReportFormat::Pdf, "PDF", ".pdf"},
                                           PictureCase{TReportFormat::Xlsx, "XLS", ".xlsx"},
                                           PictureCase{TReportFormat::Rtf, "RTF", ".rtf"},
                                           PictureCase{TReportFormat::Html, "HTM", ".html"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportPictureTest, ThePageShowsThePictureBetweenTheBandAndTheTable) {
    const TReportDocument report(content(picture()));
    ASSERT_EQ(report.PageCount(), 1);
    const QImage page = report.PageImage(0, 96);
    // At 96 dots per inch: the picture's own pixels, as wide as the body at
    // most.
    const QSizeF shown = ReportPictureSize(picture(), ReportPageGeometry().body.width());
    ASSERT_LE(shown.width(), ReportPageGeometry().body.width());
    const int expected = qRound(shown.width() * shown.height());
    EXPECT_NEAR(markerPixels(page), expected, expected / 50);
    const QString text = report.Document().toPlainText();
    EXPECT_LT(text.indexOf("Pump 3"), text.indexOf("Trend Chart"));
    EXPECT_LT(text.indexOf("Trend Chart"), text.indexOf("Unit Temperature"));
    EXPECT_EQ(markerPixels(TReportDocument(content(QImage())).PageImage(0, 96)), 0);
}

TEST_F(ReportPictureTest, APictureWiderThanThePageIsScaledDownToIt) {
    const double body = ReportPageGeometry().body.width();
    const QSizeF wide = ReportPictureSize(picture(QSize(2000, 500)), body);
    EXPECT_DOUBLE_EQ(wide.width(), body);
    EXPECT_DOUBLE_EQ(wide.height(), body / 4);
    EXPECT_EQ(ReportPictureSize(picture(), 10000), QSizeF(PictureSize));
    EXPECT_TRUE(ReportPictureSize(QImage(), body).isEmpty());
    // A wide picture on the page stays inside the body.
    const QImage page = TReportDocument(content(picture(QSize(2000, 500)))).PageImage(0, 96);
    const int rows = qRound(body / 4);
    EXPECT_NEAR(markerPixels(page), qRound(body) * rows, body * rows / 50);
}

} // namespace

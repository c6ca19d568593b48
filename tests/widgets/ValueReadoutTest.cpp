#include "ValueReadout.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

// Framed, large and bold, right-aligned: as the monitor panel shows a reading.
class ValueReadoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        readout.setFrameShape(QFrame::StyledPanel);
        readout.setContentsMargins(6, 2, 6, 2);
        readout.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont big = readout.font();
        big.setPointSizeF(big.pointSizeF() * 1.6);
        big.setBold(true);
        readout.setFont(big);
    }
    ValueReadout readout;
};

// Usual readings leave the size alone, so a new one never makes the window
// lay itself out again; only a reading wider than the sizing text asks for
// more room.
TEST_F(ValueReadoutTest, UsualReadingsKeepTheSizeAndAWiderOneAsksForRoom) {
    readout.setText(QStringLiteral("0"));
    const QSize usual = readout.sizeHint();
    for (const char* text : {"123.4 \u00B0C", "-9.99 A", "4500 rpm", "-12345.6789 \u00B0C"}) {
        readout.setText(QString::fromUtf8(text));
        EXPECT_EQ(readout.sizeHint(), usual) << text;
    }
    readout.setText(QStringLiteral("-123456789012.3456 kVAr"));
    EXPECT_GT(readout.sizeHint().width(), usual.width());
    EXPECT_EQ(readout.sizeHint().height(), usual.height());
}

// Squeezed below its reading, the readout shows the cut with an ellipsis on
// the side away from its alignment; with room it shows the reading whole.
TEST_F(ValueReadoutTest, AReadingWithoutRoomIsShownCutNeverAsAShorterNumber) {
    const QString reading = QStringLiteral("-12345.6789 \u00B0C");
    readout.setText(reading);
    readout.resize(readout.sizeHint());
    EXPECT_EQ(readout.shownText(), reading);

    readout.resize(readout.sizeHint().width() / 2, readout.sizeHint().height());
    const QString cut = readout.shownText();
    EXPECT_TRUE(cut.startsWith(QChar(0x2026))) << qPrintable(cut);
    EXPECT_TRUE(reading.endsWith(cut.mid(1))) << qPrintable(cut);

    readout.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_TRUE(readout.shownText().endsWith(QChar(0x2026))) << qPrintable(readout.shownText());
}

} // namespace

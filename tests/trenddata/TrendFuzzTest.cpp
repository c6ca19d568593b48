// The trend file reader fed arbitrary bytes: mutations of a file the writer
// wrote and plain random files. It must never crash or hang, always close the
// file, explain every refusal with a message, and its two passes must agree.

#include "TrendFixture.h"

#include "ByteMutations.h"

#include <random>

using TrendFuzzTest = TrendFixture;

namespace {

const char* const Fragments[] = {
    "[FILE INFO]",
    "[KX-ZEN60 TYPE]",
    "[FLASH NO.]",
    "[TREND RECORDER SIGNALS KX-ZEN60]",
    "[TREND RECORDER MIN SCALING]",
    "[TREND RECORDER MAX VALUES]",
    "[TREND RECORDER SCALE ACTIVE]",
    "[TREND RECORDER UNITS]",
    "[TREND RECORDER DATA]",
    "[CONTROL MODE]",
    "[INFO]",
    "KX-ZEN60",
    "136",
    "DATE       : 13/13/99",
    "S1=",
    "S6=",
    "TM=",
    "V6=",
    "C1=1;",
    "U1=",
    "=",
    ";",
    "    1.00;",
    "-32768.00;",
    "99:99:99:999;",
    "\r\n",
    "\n",
    "\r",
    "\xB0",
    "\t",
    "\0",
};

} // namespace

TEST_F(TrendFuzzTest, ArbitraryBytesNeverCrashHangOrFailSilently) {
    std::mt19937 rng(4150133);
    std::vector<TrendValues> samples;
    for (int k = 0; k < 40; ++k)
        samples.push_back(values(k * 137, -k * 2500, 1000000000, -327680000, k, 0));
    const QByteArray valid = readBytes(record("valid.KX-ZEN60O", samples));
    ASSERT_FALSE(valid.isEmpty());
    const QString fileName = path("fuzz.KX-ZEN60O");

    // Every file is read, however busy the machine: the same inputs each
    // run. A read that hangs is caught by the test's own time-out.
    constexpr int Files = 6000;
    int accepted = 0;
    int files = 0;
    for (; files < Files; ++files) {
        const QByteArray bytes = files % 4 == 3 ? RandomFileBytes(rng, Fragments, 80)
                                                : MutateBytes(valid, rng, Fragments, 300);
        {
            QFile file(fileName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        answers.clear();
        answers.setDefaultAnswer(rng() % 2 ? mrOk : mrCancel);
        int count = -1;
        const bool scanned = reader.ScanTrendFile(fileName, count);
        ASSERT_FALSE(ProjectTextFile.isOpen()) << "file " << files;
        if (!scanned) {
            ASSERT_FALSE(answers.shown().isEmpty()) << "silent refusal, file " << files;
            continue;
        }
        ASSERT_GE(count, 0);
        int read = 0;
        const bool loaded = reader.ReadTrendRecords(fileName, [&](const TrendRecord&) { ++read; });
        ASSERT_TRUE(loaded) << "file " << files;
        ASSERT_EQ(read, count) << "file " << files;
        ASSERT_FALSE(ProjectTextFile.isOpen());
        ++accepted;
    }
    // Both kinds of outcome were reached, so the files were neither all
    // valid nor all garbage.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, files);
    RecordProperty("files", files);
}

// The trend file reader fed arbitrary bytes: mutations of a file the writer
// wrote and plain random files. It must never crash or hang, always close the
// file, explain every refusal with a message, and its two passes must agree.

#include "TrendFixture.h"

#include <QElapsedTimer>
#include <random>

using TrendFuzzTest = TrendFixture;

namespace {

// Pieces of the trend file's own section headings, keys, values and line ends. Inserted into a
// mutated file, they give near-valid text that gets past the first checks and deeper into the
// reader. The last entry is an empty C string, so mutate and randomFile handle it specially.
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

// Works on a copy and applies 1 to 8 edits, each picked by rng() % 6. Edits 0, 2 and 3 are skipped
// on an empty array. Insertion and random bytes still work there, because at() gives 0.
QByteArray mutate(QByteArray bytes, std::mt19937& rng) {
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        const auto at = [&] {
            // Draws again from the current size on each call, so positions follow the array as
            // earlier edits grow or shrink it. For an empty array it returns 0 rather than take a
            // remainder by zero.
            return bytes.isEmpty() ? 0 : static_cast<int>(rng() % bytes.size());
        };
        switch (rng() % 6) {
        case 0: // change a byte
            if (!bytes.isEmpty())
                bytes[at()] = static_cast<char>(rng());
            break;
        case 1: { // insert a fragment
            const char* fragment = Fragments[rng() % std::size(Fragments)];
            // qstrlen of the "\0" fragment is 0. qMax makes the length 1, so the NUL byte itself
            // is inserted.
            bytes.insert(at(), QByteArray(fragment, qMax<qsizetype>(1, qstrlen(fragment))));
            break;
        }
        case 2: // delete a run
            if (!bytes.isEmpty())
                bytes.remove(at(), 1 + static_cast<int>(rng() % 40));
            break;
        case 3: // duplicate a run
            if (!bytes.isEmpty()) {
                const int from = at();
                // The source and the insertion point are drawn separately, so the copy can land
                // anywhere. mid clamps the run to the bytes that exist.
                bytes.insert(at(), bytes.mid(from, 1 + static_cast<int>(rng() % 300)));
            }
            break;
        case 4: // cut the file short
            // at() is below the size, so a non-empty array loses at least its last byte.
            bytes.truncate(at());
            break;
        default: // random bytes
            for (int i = static_cast<int>(rng() % 16); i > 0; --i)
                bytes.insert(at(), static_cast<char>(rng()));
            break;
        }
    }
    return bytes;
}

// Gives between 0 and 79 parts, so an empty file is possible. Appending the "\0" fragment as a C
// string adds nothing.
QByteArray randomFile(std::mt19937& rng) {
    QByteArray bytes;
    const int parts = static_cast<int>(rng() % 80);
    for (int i = 0; i < parts; ++i) {
        if (rng() % 2)
            bytes += Fragments[rng() % std::size(Fragments)];
        else
            for (int n = static_cast<int>(rng() % 12); n > 0; --n)
                bytes += static_cast<char>(rng());
    }
    return bytes;
}

} // namespace

TEST_F(TrendFuzzTest, ArbitraryBytesNeverCrashHangOrFailSilently) {
    // A fixed seed feeds every run the same files, so a failure reported as "file N" can be
    // replayed.
    std::mt19937 rng(4150133);
    std::vector<TrendValues> samples;
    for (int k = 0; k < 40; ++k)
        samples.push_back(values(k * 137, -k * 2500, 1000000000, -327680000, k, 0));
    // The writer's own output for these samples is the base of every mutation, so most files start
    // out valid.
    const QByteArray valid = readBytes(record("valid.KX-ZEN60O", samples));
    ASSERT_FALSE(valid.isEmpty());
    const QString fileName = path("fuzz.KX-ZEN60O");

    constexpr int Files = 6000;
    constexpr qint64 TimeLimitMs = 60000;
    QElapsedTimer timer;
    timer.start();
    int accepted = 0;
    int files = 0;
    // Stops after 6000 files or 60 seconds, whichever comes first. files counts the files actually
    // tried and is reused by the final check.
    for (; files < Files && timer.elapsed() < TimeLimitMs; ++files) {
        // One file in four (files % 4 == 3) is built from scratch; the other three are mutations
        // of the valid file.
        const QByteArray bytes = files % 4 == 3 ? randomFile(rng) : mutate(valid, rng);
        {
            // The QFile closes at the end of this block, so the bytes are on disk before the
            // reader opens the same name.
            QFile file(fileName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        answers.clear();
        // Any question the reader asks gets a random default answer, so both answers are tried
        // across the files.
        answers.setDefaultAnswer(rng() % 2 ? mrOk : mrCancel);
        int count = -1;
        const bool scanned = reader.ScanTrendFile(fileName, count);
        // The file must be closed after every scan, accepted or refused.
        ASSERT_FALSE(ProjectTextFile.isOpen()) << "file " << files;
        if (!scanned) {
            ASSERT_FALSE(answers.shown().isEmpty()) << "silent refusal, file " << files;
            continue;
        }
        ASSERT_GE(count, 0);
        int read = 0;
        // The second pass must accept whatever the scan accepted, and deliver exactly the count
        // the scan reported.
        const bool loaded = reader.ReadTrendRecords(fileName, [&](const TrendRecord&) { ++read; });
        ASSERT_TRUE(loaded) << "file " << files;
        ASSERT_EQ(read, count) << "file " << files;
        ASSERT_FALSE(ProjectTextFile.isOpen());
        ++accepted;
    }
    // Both kinds of outcome were reached, so the files were neither all
    // valid nor all garbage.
    EXPECT_GT(accepted, 0);
    // A limit of 6000 with every file accepted would mean the mutations never broke a file.
    EXPECT_LT(accepted, files);
    RecordProperty("files", files);
}

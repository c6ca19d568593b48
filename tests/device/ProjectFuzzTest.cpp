// The reader fed arbitrary bytes: mutations of a valid project file and plain
// random files. It must never crash or hang, and every refusal is explained by
// a message.

#include "ProjectFileFixture.h"

#include <QElapsedTimer>

using ProjectFuzzTest = ProjectFileFixture;

namespace {

const char* const Fragments[] = {
    "[KX-ZEN60 TYPE]",
    "[FLASH NO.]",
    "[PARAMETERS KX-ZEN60]",
    "[CONTROL MODE]",
    "[INFO]",
    "[PROJECT NAME]",
    "[USER NAME]",
    "[FILE INFO]",
    "KX-ZEN60",
    "136",
    "Rtd1_AlmTmp=",
    ";",
    "=",
    ":",
    ",",
    "-",
    ".",
    "\r\n",
    "\n",
    "\r",
    "UntTmp=1;",
    "99999999",
    "\xB0",
    "\t",
    "VECTOR CONTROL",
};

QByteArray mutate(QByteArray bytes, std::mt19937& rng) {
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        const auto at = [&] {
            return bytes.isEmpty() ? 0 : static_cast<int>(rng() % bytes.size());
        };
        switch (rng() % 6) {
        case 0: // flip a byte
            if (!bytes.isEmpty())
                bytes[at()] = static_cast<char>(rng());
            break;
        case 1: // insert a fragment
            bytes.insert(at(), Fragments[rng() % std::size(Fragments)]);
            break;
        case 2: // delete a run
            if (!bytes.isEmpty())
                bytes.remove(at(), 1 + static_cast<int>(rng() % 40));
            break;
        case 3: // duplicate a run
            if (!bytes.isEmpty()) {
                const int from = at();
                bytes.insert(at(), bytes.mid(from, 1 + static_cast<int>(rng() % 200)));
            }
            break;
        case 4: // cut the file short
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

QByteArray randomFile(std::mt19937& rng) {
    QByteArray bytes;
    const int parts = static_cast<int>(rng() % 60);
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

TEST_F(ProjectFuzzTest, ArbitraryBytesNeverCrashHangOrFailSilently) {
    std::mt19937 rng(131133);
    const QByteArray valid = readBytes(dataFile(QStringLiteral("DefaultProject.KX-ZEN60S")));
    ASSERT_FALSE(valid.isEmpty());
    const QString fileName = path(QStringLiteral("fuzz.KX-ZEN60S"));

    constexpr int Files = 20000;
    constexpr qint64 TimeLimitMs = 120000;
    QElapsedTimer timer;
    timer.start();
    int accepted = 0;
    for (int i = 0; i < Files && timer.elapsed() < TimeLimitMs; ++i) {
        const QByteArray bytes = i % 4 == 3 ? randomFile(rng) : mutate(valid, rng);
        {
            QFile file(fileName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        // Each read starts from the tables an open command would leave.
        for (int row = 1; row <= ParameterCount; ++row)
            parameter(row).Value_Index[TransferColumn] = parameter(row).Value_Index[0];

        MessageAnswers answers;
        answers.setDefaultAnswer(rng() % 3 == 0 ? mrCancel : mrOk);
        const quint16 apply = static_cast<quint16>(rng() % 2);
        const bool result = ReadProjectFile(fileName, ParameterTable, apply);
        ASSERT_FALSE(ProjectTextFile.isOpen()) << "file " << i;
        if (result) {
            ++accepted;
            ASSERT_EQ(FileModelNumber, 0) << "file " << i;
            // With apply, whatever reached the transfer column is in range.
            for (int row = 1; apply && row <= ParameterCount; ++row) {
                ASSERT_TRUE(ValueInRange(ParameterTable, row, TransferColumn,
                                         parameter(row).Value_Index[TransferColumn]))
                    << "file " << i << " row " << row;
            }
        } else {
            ASSERT_FALSE(answers.shown().isEmpty()) << "file " << i << " refused silently";
        }
        ASSERT_LE(FileInfoLineCount, ProjectInfoLines);
        for (const INFO_REC& info : ProjectInfo)
            ASSERT_LE(info.LINE.size(), 80);
    }
    // The mutations keep enough files readable to reach the deeper rules.
    EXPECT_GT(accepted, 100);
    EXPECT_LT(timer.elapsed(), TimeLimitMs);
}

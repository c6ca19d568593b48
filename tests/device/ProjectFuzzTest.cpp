// The reader fed arbitrary bytes: mutations of a valid project file and plain
// random files. It must never crash or hang, and every refusal is explained by
// a message.

#include "ProjectFileFixture.h"

#include "ByteMutations.h"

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

} // namespace

TEST_F(ProjectFuzzTest, ArbitraryBytesNeverCrashHangOrFailSilently) {
    std::mt19937 rng(131133);
    const QByteArray valid = readBytes(dataFile(QStringLiteral("DefaultProject.KX-ZEN60S")));
    ASSERT_FALSE(valid.isEmpty());
    const QString fileName = path(QStringLiteral("fuzz.KX-ZEN60S"));

    // Every file is read, however busy the machine: the same inputs each
    // run. A read that hangs is caught by the test's own time-out.
    constexpr int Files = 20000;
    int accepted = 0;
    for (int i = 0; i < Files; ++i) {
        const QByteArray bytes = i % 4 == 3 ? RandomFileBytes(rng, Fragments, 60)
                                            : MutateBytes(valid, rng, Fragments, 200);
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
}

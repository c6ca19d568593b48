// The project-file reader fed arbitrary files. Every box it shows is answered
// from the input (OK or Cancel). A file that is read must name a known model,
// and with its values applied every row's transfer value lies in the row's
// range; a refused file must say why; the shared file is always closed.
//
// Input: one byte of options (bit 0: apply the values; the rest: the answers
// to give), then the file's bytes.

#include "CtrlSel.h"
#include "DeviceBuilder.h"
#include "DeviceHooks.h"
#include "DeviceState.h"
#include "FileDrive.h"
#include "FuzzSupport.h"
#include "RowChecks.h"
#include "ServiceAccess.h"
#include "ValueAccess.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInitialize(argc, argv);
    DeviceShellHooks() = DeviceHooks{};
    ReloadServiceAccessCode();
    InitializeDeviceDescription();
    ApplyLocaleSeparators(QLatin1Char('.'), QLatin1Char(','));
    SetFileDateSource([] { return QDate(2024, 3, 5); });
    LocaleFormat = QLocale(QLocale::English, QLocale::UnitedStates);
    ControlMode = 0;
    InitializeSelectionState();
    RebuildDeviceTables(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    if (size < 1)
        return 0;
    const bool apply = input[0] & 1;
    const QString fileName = FuzzWriteFile(
        QStringLiteral("fuzz.KX-ZEN60S"),
        QByteArray(reinterpret_cast<const char*>(input + 1), static_cast<qsizetype>(size - 1)));

    // Each read starts from the tables an open command leaves: the transfer
    // column holds the current values, no project information.
    ControlMode = 0;
    FileModelNumber = -1;
    ProjectName.clear();
    UserName.clear();
    for (INFO_REC& info : ProjectInfo)
        info.LINE.clear();
    for (int row = 1; row <= ParameterCount; ++row) {
        PRM_REC& rec = *ParameterTable[static_cast<std::size_t>(row)];
        rec.Value_Index[TransferColumn] = rec.Value_Index[0];
    }

    // Seven answers from the input, then OK.
    FuzzAnswers answers(0xFFFFFF80u | (input[0] >> 1), mrOk, mrCancel);
    const bool read = ReadProjectFile(fileName, ParameterTable, apply ? 1 : 0);

    FuzzTrace("project: read %d, apply %d, %d boxes", read, apply, answers.shown());
    FUZZ_CHECK(!ProjectTextFile.isOpen());
    if (read) {
        FUZZ_CHECK(!FileReadAborted);
        FUZZ_CHECK(FindModelIndex(FileModelNumber, 0) != 0); // a model of the list
        for (int row = 1; apply && row <= ParameterCount; ++row)
            FUZZ_CHECK(ValueInRange(ParameterTable, row, TransferColumn,
                                    ParameterRawValue(ParameterTable, row, TransferColumn, false)));
    } else {
        FUZZ_CHECK(answers.shown() > 0);
    }
    FUZZ_CHECK(FileInfoLineCount >= 0 && FileInfoLineCount <= ProjectInfoLines);
    for (const INFO_REC& info : ProjectInfo)
        FUZZ_CHECK(info.LINE.size() <= 80);
    return 0;
}

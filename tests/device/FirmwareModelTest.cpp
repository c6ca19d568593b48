// The firmware list and the device model.

#include "DeviceFixture.h"

namespace {
struct ExpectedFirmware {
    int flashNum;
    const char* flashStr;
    const char* display;
};
const ExpectedFirmware firmware[15] = {
    {0, "Standard Firmware", "STD"}, {136, "1.36 Firmware", "1.36"},
    {137, "1.37 Firmware", "1.37"},  {140, "1.40 Firmware", "1.40"},
    {141, "1.41 Firmware", "1.41"},  {142, "1.42 Firmware", "1.42"},
    {143, "1.43 Firmware", "1.43"},  {144, "1.44 Firmware", "1.44"},
    {145, "1.45 Firmware", "1.45"},  {146, "1.46 Firmware", "1.46"},
    {147, "1.47 Firmware", "1.47"},  {148, "1.48 Firmware", "1.48"},
    {200, "2.00 Firmware", "2.00"},  {201, "2.01 Firmware", "2.01"},
    {202, "2.02 Firmware", "2.02"}};

// Separators are applied before the rebuild because the firmware texts take their decimal
// separator at build time. FlashCount is reset to 0 so BuildFirmwareVersionList fills the list
// from index 0 instead of adding after the list the fixture already built.
void rebuildFirmwareList(QChar decimal, QChar thousand) {
    ApplyLocaleSeparators(decimal, thousand);
    FlashCount = 0;
    BuildFirmwareVersionList();
}
} // namespace

using FirmwareModelTest = DeviceFixture;

// With '.' as the decimal separator, every entry must match the firmware table row of the same
// index, Num must equal its position, and no entry is marked boolUnit1500V.
TEST_F(FirmwareModelTest, FifteenFirmwareVersionsInTheInvariantForm) {
    rebuildFirmwareList('.', ',');
    ASSERT_EQ(FlashCount, 15);
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(FlashList[i]) << i;
        EXPECT_EQ(FlashList[i]->Num, i);
        EXPECT_EQ(FlashList[i]->FlashNum, firmware[i].flashNum);
        EXPECT_EQ(FlashList[i]->FlashStr, QLatin1String(firmware[i].flashStr));
        EXPECT_EQ(FlashList[i]->FlashVersionDisplay, QLatin1String(firmware[i].display));
        EXPECT_FALSE(FlashList[i]->boolUnit1500V);
    }
}

// Only the texts carrying a version number change with the locale: "1.36" becomes "1,36", while
// "Standard Firmware" stays as it is.
TEST_F(FirmwareModelTest, FirmwareTextsFollowTheLocaleDecimalSeparator) {
    rebuildFirmwareList(',', '.');
    EXPECT_EQ(FlashList[1]->FlashStr, QStringLiteral("1,36 Firmware"));
    EXPECT_EQ(FlashList[12]->FlashVersionDisplay, QStringLiteral("2,00"));
    EXPECT_EQ(FlashList[0]->FlashStr, QStringLiteral("Standard Firmware"));
    // Restores the invariant separators so the tests that follow see the '.' forms again.
    rebuildFirmwareList('.', ',');
}

TEST_F(FirmwareModelTest, OneDeviceModel) {
    ASSERT_EQ(ModelCount, 1);
    const INVERTER_REC& model = *ModelList[1];
    EXPECT_EQ(model.Num, 1);
    EXPECT_EQ(model.InvNum.Minimum, 0);
    EXPECT_EQ(model.InvNum.Maximum, 0);
    EXPECT_EQ(model.InvStr, QStringLiteral("KX-ZEN60"));
    EXPECT_EQ(model.InvStrDisp, QStringLiteral("KX-ZEN60"));
    // The model's InvNum range is 0..0, so 0 is the only number treated as the same model.
    EXPECT_TRUE(model.InvNum.IsSameModel(0));
    EXPECT_FALSE(model.InvNum.IsSameModel(1));
}

TEST_F(FirmwareModelTest, DefiningTheModelAgainDoesNotCountPastTheList) {
    BuildDeviceModelList();
    EXPECT_EQ(ModelCount, 1);
    // Model number 1 is already defined, so this call updates that entry's maximum and display
    // text in place, and ModelCount stays at 1.
    AddDeviceModel(1, 3, QStringLiteral("X"), -1, QStringLiteral("Shown"));
    EXPECT_EQ(ModelCount, 1);
    EXPECT_EQ(ModelList[1]->InvNum.Maximum, 3);
    EXPECT_EQ(ModelList[1]->InvStrDisp, QStringLiteral("Shown"));
}

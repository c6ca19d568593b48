// The service access code's setting is read through the settings component:
// the same key under any spelling, string values only.

#include "CustomRegistry.h"
#include "DeviceFixture.h"

#include <QSettings>

using ServiceAccessSettingTest = DeviceFixture;

TEST_F(ServiceAccessSettingTest, TheSettingIsFoundUnderAnySpelling) {
    const quint16 builtIn = BuiltInServiceAccessCode();
    const int other = builtIn == 3456 ? 3457 : 3456;
    {
        QSettings settings;
        settings.setValue(QStringLiteral("setup/serviceaccesscode"), QString::number(other));
    }
    ReloadServiceAccessCode();
    EXPECT_EQ(ServiceAccessCode(), other);

    // Written through the component, as the program's other settings are.
    TReg reg;
    reg.SetPath(QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60"));
    reg.WriteString(QStringLiteral("SETUP"), QStringLiteral("ServiceAccessCode"),
                    QStringLiteral(" 2345 "));
    ReloadServiceAccessCode();
    EXPECT_EQ(ServiceAccessCode(), 2345); // blanks around the number are ignored

    // The kept value stays until it is reloaded.
    reg.WriteString(QStringLiteral("SETUP"), QStringLiteral("ServiceAccessCode"),
                    QStringLiteral("2346"));
    EXPECT_EQ(ServiceAccessCode(), 2345);
    ReloadServiceAccessCode();
    EXPECT_EQ(ServiceAccessCode(), 2346);
}

#pragma once
// The main window's command surface as data: every command (one QAction each,
// named by its objectName) with its caption, hint, shortcut and picture, and
// the ribbon: tabs, their command groups and the commands in each group. The
// window builds itself from these tables and the tests walk the same tables.

#include <QString>
#include <vector>

struct CommandDef {
    QString name;     // the action's objectName
    QString caption;  // "%p1%" stands for the device name
    QString hint;     // tool tip and status tip; empty: the caption without "&"
    QString shortcut; // portable key sequence text; empty: none
    QString icon;     // picture name in :/icons
    bool checkable = false;
    bool hidden = false; // on no visible bar for good
};

enum class ButtonSize { Large, Small };

struct RibbonItem {
    QString command;
    ButtonSize size = ButtonSize::Large;
    bool newSection = false; // starts a new section of its group
};

struct RibbonGroupDef {
    QString caption;
    std::vector<RibbonItem> items;
};

struct RibbonTabDef {
    QString name;    // objectName of the tab page
    QString caption; // tab text
    bool visible = true;
    std::vector<RibbonGroupDef> groups;
};

// The object names of the device commands (the ribbon, the status strip and
// the tests find a command by its name); the code refers to them by these.
namespace CommandName {
inline constexpr char SelectFirmware[] = "dxBarLargeButton4";
inline constexpr char CommunicationSetup[] = "dxBarLargeButton5";
inline constexpr char ReadFromDevice[] = "dxBarLargeButton6";
inline constexpr char WriteToDevice[] = "dxBarLargeButton7";
inline constexpr char DeviceParameters[] = "dxBarButton34";
inline constexpr char CompareToDevice[] = "dxBarButton20";
inline constexpr char CompareFileToDevice[] = "dxBarButton21";
inline constexpr char FactoryReset[] = "dxBarButton11";
} // namespace CommandName

// The device name that replaces "%p1%" in captions and hints.
inline const QString DeviceName = QStringLiteral("KX-ZEN60");
QString ExpandDeviceName(const QString& text);

const std::vector<CommandDef>& CommandTable();
const CommandDef* FindCommand(const QString& name);
const std::vector<RibbonTabDef>& RibbonTable();
// The quick-access toolbar, in order.
const std::vector<QString>& QuickAccessCommands();

// The caption of the "Active View" group and its commands, in order, with the
// main page each one shows (0 Welcome, 1 Parameters, 2 Visual, 3 Help).
inline const QString ActiveViewCaption = QStringLiteral("Active View");
struct ActiveViewCommand {
    QString command;
    int page;
};
const std::vector<ActiveViewCommand>& ActiveViewCommands();

/*
 * Holds the command and ribbon tables as function-local statics, built once on first call and
 * returned by reference, so the CommandDef pointers FindCommand returns stay valid for the rest of
 * the program. CommandTable defines each command; RibbonTable, ActiveViewCommands and
 * QuickAccessCommands only list command names that refer into it. Captions and hints may carry
 * "%p1%", which ExpandDeviceName replaces with the device name.
 */
#include "Commands.h"

// Every occurrence is replaced on a copy, so the argument is left unchanged and text without the
// marker comes back as it was; "Read from %p1%" becomes "Read from " followed by DeviceName.
QString ExpandDeviceName(const QString& text) {
    QString out = text;
    return out.replace(QStringLiteral("%p1%"), DeviceName);
}

// Omitted trailing fields take their defaults, so only "OLN" is checkable and only the three
// entries marked hidden are hidden; those three are also the only ones with an empty hint. The
// eight device commands are named through CommandName so the table and the code that looks them up
// share one spelling.
const std::vector<CommandDef>& CommandTable() {
    // name, caption, hint, shortcut, icon, checkable, hidden
    static const std::vector<CommandDef> table = {
        // Project
        {"New", "&New", "Start a New Project", "", "new"},
        {"LoadDrivefile1", "&Open", "Open a project file", "Ctrl+O", "open"},
        {"SaveFile", "&Save", "Save the project", "Ctrl+S", "save"},
        {"SaveDriveFile1", "Save As...", "Save the project under a new name", "", "saveas"},
        {"UserInformation1", "Project &Info", "Show and edit the project information", "", "info"},
        {"RestoreDefault", "Restore", "Restore the parameters of a backup", "", "restore"},
        // Online
        {"OLN", "OFFLINE", "Go online or offline", "", "online", true},
        {CommandName::SelectFirmware, "%p1% Version", "Select %p1% Firmware Version", "",
         "version"},
        {CommandName::CommunicationSetup, "Communication Setup", "Communication Setup", "",
         "setup"},
        {CommandName::ReadFromDevice, "&Read from %p1%", "Read all parameters from the %p1%", "F5",
         "read"},
        {CommandName::WriteToDevice, "&Write to %p1%", "Write all parameters to the %p1%", "F6",
         "write"},
        {CommandName::DeviceParameters, "Parameters (%p1% memory)", "Parameters (%p1% memory)",
         "Ctrl+Alt+V", "read"},
        // Active View
        {"btnWelcome", "Welcome", "Show the Welcome page", "", "welcome"},
        {"btnParameterOverview", "Parameters", "Show the parameter overview", "", "parameters"},
        {"btnHelpPanel", "Help", "Show help and documentation", "F1", "help"},
        {"VisualSetupBtn", "Visual Setup", "Show the terminal picture of the %p1%", "Ctrl+U",
         "visual"},
        // Parameters
        {"MemorySettings1", "Parameters", "Parameters in program memory", "", "parameters"},
        {"btnPreview", "Parameter Report", "Show the parameter report", "", "report"},
        {"ModifiedParameters", "Modified Parameters", "Show the modified parameters", "",
         "modified"},
        {"Quick", "Basic Startup Wizard", "Start the basic startup wizard", "Alt+Q", "wizard"},
        {CommandName::CompareToDevice, "Compare to %p1%", "Compare to %p1%", "Alt+C", "compare"},
        {CommandName::CompareFileToDevice, "Compare file to %p1%", "Compare file to %p1%",
         "Ctrl+Alt+C", "comparefile"},
        {"SetTimeDateButton", "%p1% set Time and Date", "%p1% set Time and Date", "", "clock"},
        {CommandName::FactoryReset, "%p1% Factory reset", "%p1% Factory reset", "", "reset"},
        {"btnEmail", "E-&mail", "Send the parameter report by e-mail", "", "mail"},
        {"btnExport", "&Export", "Export the parameter report", "", "export"},
        {"search", "Search", "Search for parameter(s)", "Alt+F", "search"},
        {"print_report", "Print", "Print the parameter report", "", "print"},
        // Startup and diagnostics
        {"TrendRecorder", "Trend Recorder", "Open the trend recorder", "Alt+T", "trend"},
        {"MonitorPanel", "Monitor Panel", "Open the monitor panel", "Alt+M", "monitor"},
        {"Diagnostics", "Diagnostics", "Status and fault diagnoses", "Alt+D", "diagnostics"},
        {"dlbStat_Keyp", "Keypad Control", "", "Alt+K", "keypad", false, true},
        {"dbbStat_AutoTune", "Drive Auto-tuning", "", "Alt+A", "autotune", false, true},
        // Warranty
        {"blbWarranty", "Submit Warranty", "", "", "warranty", false, true},
        // Help
        {"HelpContents", "Help Contents", "Open the program help", "", "helpcontents"},
        {"CheckforUpdate", "Check for updates", "Check for a newer version of the program", "",
         "update"},
        // Program
        {"Programsetup1", "Properties", "Program properties", "", "properties"},
        {"Exit", "Exit", "End the program", "Alt+X", "exit"},
        // Network
        {"GoNetwork", "Go!", "Go to the chosen node", "", "go"},
        {"ScanNetwork", "Scan Network", "Scan the %p1% network", "", "network"},
    };
    return table;
}

// Linear search; the first entry whose name matches exactly (case-sensitive) wins, and an unknown
// name gives nullptr. The pointer refers into the static table and must not be freed.
const CommandDef* FindCommand(const QString& name) {
    for (const CommandDef& def : CommandTable())
        if (def.name == name)
            return &def;
    return nullptr;
}

const std::vector<ActiveViewCommand>& ActiveViewCommands() {
    // The entries follow the ribbon's button order, not page order: Help is third but shows page
    // 3, and Visual Setup is fourth but shows page 2.
    static const std::vector<ActiveViewCommand> commands = {
        {"btnWelcome", 0}, {"btnParameterOverview", 1}, {"btnHelpPanel", 3}, {"VisualSetupBtn", 2}};
    return commands;
}

// CommunicationSetup, DeviceParameters, print_report, Programsetup1, Exit, GoNetwork and
// ScanNetwork are in CommandTable but in no ribbon group here.
const std::vector<RibbonTabDef>& RibbonTable() {
    using S = ButtonSize;
    // Declared before table so it is already built when table copies it; the HOME, EDIT, STARTUP
    // AND DIAGNOSTICS and HELP tabs each hold their own copy.
    static const RibbonGroupDef activeView = {ActiveViewCaption,
                                              {{"btnWelcome", S::Large},
                                               {"btnParameterOverview", S::Large},
                                               {"btnHelpPanel", S::Large},
                                               {"VisualSetupBtn", S::Large}}};
    // A third true in an item marks the start of a new section, e.g. SaveFile and UserInformation1
    // in Project. One command can appear in several places and sizes: ReadFromDevice is large on
    // HOME and small on EDIT, and VisualSetupBtn sits in EDIT's Parameters group and again in its
    // Active View group. Preferences (with no groups) and Warranty are the hidden tabs.
    static const std::vector<RibbonTabDef> table = {
        {"TabFile",
         "HOME",
         true,
         {{"Project",
           {{"New", S::Large},
            {"LoadDrivefile1", S::Large},
            {"SaveFile", S::Small, true},
            {"SaveDriveFile1", S::Small},
            {"UserInformation1", S::Small, true}}},
          {"Online",
           {{"OLN", S::Large},
            {CommandName::SelectFirmware, S::Large, true},
            {CommandName::ReadFromDevice, S::Large, true},
            {CommandName::WriteToDevice, S::Large}}},
          activeView}},
        {"TabEdit",
         "EDIT",
         true,
         {{"Parameters",
           {{"MemorySettings1", S::Large},
            {"VisualSetupBtn", S::Large},
            {"btnPreview", S::Large},
            {"ModifiedParameters", S::Small, true},
            {"Quick", S::Small},
            {CommandName::ReadFromDevice, S::Small, true},
            {CommandName::WriteToDevice, S::Small},
            {CommandName::CompareToDevice, S::Small, true},
            {CommandName::CompareFileToDevice, S::Small},
            {"SetTimeDateButton", S::Small, true},
            {CommandName::FactoryReset, S::Small},
            {"RestoreDefault", S::Small, true},
            {"btnEmail", S::Small, true},
            {"btnExport", S::Small},
            {"search", S::Small}}},
          activeView}},
        {"TabStartup",
         "STARTUP AND DIAGNOSTICS",
         true,
         {{"Startup",
           {{"TrendRecorder", S::Large},
            {"MonitorPanel", S::Large},
            {"Diagnostics", S::Large},
            {"dlbStat_Keyp", S::Large},
            {"dbbStat_AutoTune", S::Large, true}}},
          activeView}},
        {"TabPreferences", "Preferences", false, {}},
        {"TabWarranty", "WARRANTY", false, {{"Warranty", {{"blbWarranty", S::Large}}}}},
        {"TabHelp",
         "HELP",
         true,
         {{"Help Menu", {{"HelpContents", S::Large}, {"CheckforUpdate", S::Large, true}}},
          activeView}},
    };
    return table;
}

const std::vector<QString>& QuickAccessCommands() {
    // The same three commands also sit in the HOME tab's Project group.
    static const std::vector<QString> commands = {"LoadDrivefile1", "SaveFile", "UserInformation1"};
    return commands;
}

/*
 * Builds and serves the rows of the parameter grid. ParameterGridTableRows chooses which
 * ParameterTable rows are listed, and MakeParameterGridRow turns one of them into the text of
 * every column. The model keeps these rows in m_Rows. It serves their texts, the colours worked
 * out by cellColours, and the captions from Columns. Fill recomputes the rows from the current
 * tables. It either resets the model or reports only the rows whose texts changed.
 */
#include "ParameterGridModel.h"

#include "DisplayRows.h"
#include "RowChecks.h"

namespace {

struct ColumnDef {
    const char* name;
    const char* caption;
    bool shown;
    bool comparison;
};

// The array is indexed by column number, so each entry must stay at the position of its
// ParameterGridColumn value. Only entries whose shown flag is set have a caption used by the
// views.
constexpr std::array<ColumnDef, ParameterGridColumnCount> Columns = {{
    {"ModifiedChecked", "", false, false},
    {"ParameterNumber", "No.", true, false},
    {"PrmAddressInfo", "Address", false, false},
    {"Title", "Parameter", true, false},
    {"WORKVALUE", "Program Setting", true, false},
    {"DriveSetting", "KX-ZEN60 Setting", false, true},
    {"ConversionParameterNumber", "", false, false},
    {"ConversionSetting", "Conversion Setting", false, false},
    {"ConversionSettingDescription", "Info (Conversion)", false, false},
    {"Description", "Info (Program)", true, false},
    {"Description2", "Info (KX-ZEN60)", false, true},
    {"PRMNUM", "", false, false},
    {"CTRLMODE0", "", false, false},
    {"CTRLMODE1", "", false, false},
    {"CTRLMODE2", "", false, false},
    {"CTRLMODE3", "", false, false},
    {"CTRLMODE4", "", false, false},
    {"CTRLMODE5", "", false, false},
    {"CTRLMODE6", "", false, false},
    {"CTRLMODE7", "", false, false},
    {"PRMSEARCH", "", false, false},
    {"DEFAULTSETTING", "Default", true, false},
    {"MODIFIED_FLAG_PRM_DEF", "Modified", false, false},
    {"MODIFIED_FLAG_DRV_DEF", "", false, false},
    {"MODIFIED_FLAG_PRM_DRV", "", false, false},
    {"PRMDISPLAYFLAG", "", false, false},
    {"TreeGroupIndex", "", false, false},
    {"TreeSubGroupIndex", "", false, false},
}};

bool validColumn(int column) {
    return column >= 0 && column < ParameterGridColumnCount;
}

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The cell's background and text colours; invalid colours leave the view's.
struct CellColours {
    QColor background;
    QColor text;
};

// A modified program value gets a red background with white text. A device setting that differs
// from the program setting gets a yellow background with black text. In a read-only row, the title
// and number turn grey. The program value also turns grey, unless it sits on red, where it keeps
// white text. onRed can only hold in the WORKVALUE column.
CellColours cellColours(const ParameterGridRow& row, int column) {
    CellColours c;
    if (column == pgcWORKVALUE && row.modified()) {
        c.background = ModifiedValueBackground;
        c.text = ModifiedValueText;
    }
    if (column == pgcDriveSetting && row[pgcDriveSetting] != row[pgcWORKVALUE]) {
        c.background = DeviceDifferenceBackground;
        c.text = DeviceDifferenceText;
    }
    if (row.readOnly()) {
        const bool onRed = c.background == ModifiedValueBackground;
        if (column == pgcParameterNumber || column == pgcWORKVALUE)
            c.text = onRed ? ModifiedValueText : ReadOnlyText;
        else if (column == pgcTitle)
            c.text = ReadOnlyText;
    }
    return c;
}

} // namespace

QString ParameterGridColumnName(int column) {
    return validColumn(column) ? QString::fromLatin1(Columns[static_cast<std::size_t>(column)].name)
                               : QString();
}

bool IsShownParameterGridColumn(int column) {
    return validColumn(column) && Columns[static_cast<std::size_t>(column)].shown;
}

bool IsComparisonParameterGridColumn(int column) {
    return validColumn(column) && Columns[static_cast<std::size_t>(column)].comparison;
}

// Table rows are numbered from 1 to Count inclusive. A row is kept when it exists,
// APPLICATION_ID.test(1) holds, it is in the firmware and it is not a continuation row. The result
// stays in table order.
std::vector<int> ParameterGridTableRows() {
    const TRowTable table(ParameterTable);
    std::vector<int> rows;
    for (int row = 1; row <= table.Count(); ++row) {
        const PRM_REC* rec = table.Row(row);
        if (rec && rec->APPLICATION_ID.test(1) && IsParameterInFirmware(table, row) &&
            !rec->IsContinuation)
            rows.push_back(row);
    }
    return rows;
}

// FillParameterInfo reads the record three ways: program, device and defaults. A missing record
// returns a row with tableRow set and every text empty.
ParameterGridRow MakeParameterGridRow(int tableRow) {
    ParameterGridRow out;
    out.tableRow = tableRow;
    const PRM_REC* rec = TRowTable(ParameterTable).Row(tableRow);
    if (!rec)
        return out;
    parameter_info program;
    parameter_info device;
    parameter_info defaults;
    FillParameterInfo(*rec, pimProgram, program);
    FillParameterInfo(*rec, pimDevice, device);
    FillParameterInfo(*rec, pimDefault, defaults);

    auto& t = out.text;
    const auto set = [&t](int column, const QString& text) {
        t[static_cast<std::size_t>(column)] = text;
    };
    // The value is joined with its unit, including the unit's spacing. This text is used both for
    // WORKVALUE and in the search text.
    const QString programSetting = program.Prm_Value + program.Prm_Unit_wSp;
    const bool readOnly = program.Prm_Display == ReadOnlyDisplayFlag;
    set(pgcParameterNumber, program.Prm_Number);
    set(pgcPrmAddressInfo, program.Prm_Addr);
    set(pgcTitle, program.Prm_Title);
    set(pgcWORKVALUE, programSetting);
    set(pgcDriveSetting, device.Prm_Value + device.Prm_Unit_wSp);
    set(pgcDescription, program.Prm_Info);
    set(pgcDescription2, device.Prm_Info);
    set(pgcPRMNUM, QString::number(rec->Index));
    // A mode of "4" always passes ControlModeAdmits. "F" passes only in factory mode. CTRLMODE7 is
    // "4" for every parameter.
    const QString mode = rec->ADVANCED < 1 ? QStringLiteral("4") : QStringLiteral("F");
    for (int column = pgcCTRLMODE0; column <= pgcCTRLMODE6; ++column)
        set(column, mode);
    set(pgcCTRLMODE7, QStringLiteral("4"));
    set(pgcPRMSEARCH, program.Prm_Number + QLatin1Char(' ') + program.Prm_Title + QLatin1Char(' ') +
                          programSetting + QLatin1Char(' ') + program.Prm_Info);
    set(pgcDEFAULTSETTING,
        readOnly ? QStringLiteral("--") : defaults.Prm_Value + defaults.Prm_Unit_wSp);
    set(pgcMODIFIED_FLAG_PRM_DEF, flag(!readOnly && program.Prm_Value != defaults.Prm_Value));
    set(pgcMODIFIED_FLAG_DRV_DEF, flag(!readOnly && device.Prm_Value != defaults.Prm_Value));
    set(pgcMODIFIED_FLAG_PRM_DRV, flag(!readOnly && program.Prm_Value != device.Prm_Value));
    set(pgcPRMDISPLAYFLAG, QString::number(program.Prm_Display));
    set(pgcTreeGroupIndex, QString::number(rec->intTreeMainIndex));
    set(pgcTreeSubGroupIndex, QString::number(rec->intTreeMainIndex));
    return out;
}

ParameterGridModel::ParameterGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int ParameterGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_Rows.size());
}

int ParameterGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ParameterGridColumnCount;
}

// Only the display, background and foreground roles carry data. Colours are recomputed on each
// call. An invalid colour becomes an empty QVariant, so the view's own colour stays.
QVariant ParameterGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || !validColumn(index.column()))
        return {};
    const ParameterGridRow& row = Row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row[index.column()];
    case Qt::BackgroundRole: {
        const QColor c = cellColours(row, index.column()).background;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor c = cellColours(row, index.column()).text;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

QVariant ParameterGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display captions come from Columns. Any other request is passed to the base
    // class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !validColumn(section))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(Columns[static_cast<std::size_t>(section)].caption);
}

// This is a linear search over m_Rows. It returns -1 when the table row is not listed.
int ParameterGridModel::GridRowOf(int tableRow) const {
    for (std::size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].tableRow == tableRow)
            return static_cast<int>(i);
    return -1;
}

void ParameterGridModel::Fill(bool rebuild) {
    const std::vector<int> tableRows = ParameterGridTableRows();
    // The rows can be reused only when not rebuilding and the listed table rows match m_Rows
    // position by position. For example, one more listed row changes the size and forces a reset.
    bool sameRows = !rebuild && tableRows.size() == m_Rows.size();
    for (std::size_t i = 0; sameRows && i < tableRows.size(); ++i)
        sameRows = m_Rows[i].tableRow == tableRows[i];

    if (!sameRows) {
        beginResetModel();
        m_Rows.clear();
        m_Rows.reserve(tableRows.size());
        for (int tableRow : tableRows) {
            // Each row's Refresh_Prm mark is cleared as the row is recomputed.
            ParameterTable[static_cast<std::size_t>(tableRow)]->Refresh_Prm = false;
            m_Rows.push_back(MakeParameterGridRow(tableRow));
        }
        endResetModel();
        // The reset has already told the views about every row, so the comparison below is
        // skipped.
        return;
    }
    for (std::size_t i = 0; i < tableRows.size(); ++i) {
        ParameterTable[static_cast<std::size_t>(tableRows[i])]->Refresh_Prm = false;
        ParameterGridRow fresh = MakeParameterGridRow(tableRows[i]);
        // A row equal in every text emits nothing. A changed row is replaced and reported across
        // all its columns.
        if (fresh.text == m_Rows[i].text)
            continue;
        m_Rows[i] = std::move(fresh);
        const int r = static_cast<int>(i);
        emit dataChanged(index(r, 0), index(r, ParameterGridColumnCount - 1));
    }
}

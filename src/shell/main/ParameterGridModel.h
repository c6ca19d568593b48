#pragma once
// ParameterGridModel: the rows of the parameter grid (PRMGRID), one per
// parameter of the selected firmware, with every column the grid shows and
// the hidden ones its colours and filters read. The texts come from the
// device's display rows (FillParameterInfo); the model only arranges them.

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <array>
#include <vector>

// The columns in their order; the hidden ones are hidden by the view.
enum ParameterGridColumn : int {
    pgcModifiedChecked,
    pgcParameterNumber,
    pgcPrmAddressInfo,
    pgcTitle,
    pgcWORKVALUE,
    pgcDriveSetting,
    pgcConversionParameterNumber,
    pgcConversionSetting,
    pgcConversionSettingDescription,
    pgcDescription,
    pgcDescription2,
    pgcPRMNUM,
    pgcCTRLMODE0,
    pgcCTRLMODE1,
    pgcCTRLMODE2,
    pgcCTRLMODE3,
    pgcCTRLMODE4,
    pgcCTRLMODE5,
    pgcCTRLMODE6,
    pgcCTRLMODE7,
    pgcPRMSEARCH,
    pgcDEFAULTSETTING,
    pgcMODIFIED_FLAG_PRM_DEF,
    pgcMODIFIED_FLAG_DRV_DEF,
    pgcMODIFIED_FLAG_PRM_DRV,
    pgcPRMDISPLAYFLAG,
    pgcTreeGroupIndex,
    pgcTreeSubGroupIndex,
    ParameterGridColumnCount
};

// The column's field name ("WORKVALUE", "DriveSetting", ...).
QString ParameterGridColumnName(int column);
// Columns shown in every view, and the two shown only in a comparison.
bool IsShownParameterGridColumn(int column);
bool IsComparisonParameterGridColumn(int column);

// The cell colours of the grid.
inline const QColor ModifiedValueBackground = QColor(255, 0, 0);      // red
inline const QColor ModifiedValueText = QColor(255, 255, 255);        // white
inline const QColor DeviceDifferenceBackground = QColor(255, 255, 0); // yellow
inline const QColor DeviceDifferenceText = QColor(0, 0, 0);           // black
inline const QColor ReadOnlyText = QColor(128, 128, 128);             // grey

// PRMDISPLAYFLAG of a read-only parameter.
inline constexpr int ReadOnlyDisplayFlag = 2;

// One grid row; every text as the grid shows it.
struct ParameterGridRow {
    int tableRow = 0; // the row's position in ParameterTable (PRMNUM)
    std::array<QString, ParameterGridColumnCount> text;

    const QString& operator[](int column) const { return text[static_cast<std::size_t>(column)]; }
    bool modified() const { return (*this)[pgcMODIFIED_FLAG_PRM_DEF] == QLatin1String("1"); }
    bool readOnly() const { return displayFlag() == ReadOnlyDisplayFlag; }
    int displayFlag() const { return (*this)[pgcPRMDISPLAYFLAG].toInt(); }
    int group() const { return (*this)[pgcTreeGroupIndex].toInt(); }
};

// The grid row of a ParameterTable row, computed from the current tables.
ParameterGridRow MakeParameterGridRow(int tableRow);
// The ParameterTable rows the grid lists, in order: application 1, in the
// selected firmware, not a continuation row.
std::vector<int> ParameterGridTableRows();

class ParameterGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ParameterGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // With rebuild every row is made anew. Without it the rows are rewritten
    // in place and only those whose texts changed are reported: a value can
    // change without its row's Refresh_Prm mark (a unit follows the unit of
    // temperature), so every row is recomputed. When the listed rows are no
    // longer those of the tables, the rows are made anew all the same.
    void Fill(bool rebuild);

    const ParameterGridRow& Row(int row) const { return m_Rows[static_cast<std::size_t>(row)]; }
    // The grid row of a ParameterTable row, or -1.
    int GridRowOf(int tableRow) const;

private:
    std::vector<ParameterGridRow> m_Rows;
};

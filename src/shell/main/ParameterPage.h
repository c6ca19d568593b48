#pragma once
// TParameterPage: the main window's Parameters page. The group tree on the
// left; on the right the search row ("Search:", the search box and its clear
// button, "&Print", "&Preview", "&Edit"), the parameter grid PRMGRID and the
// report panel. The page keeps the grid in step with the device tables: the
// device builder's refresh hook, the tree, the search box and the overview
// commands of the main window all refill it through Update_Parameter_Table.

#include "ParameterGridModel.h"

#include <QWidget>
#include <array>
#include <functional>

class ParameterFilterProxy;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QSplitter;
class QTableView;
class QToolButton;
class TParameterGroupTree;
class TReportPanel;

// The parameter-group window, seen from the grid. Until that window exists
// both are empty and editing a parameter opens nothing.
struct ParameterWindowHooks {
    // Fills the window's controls for a ParameterTable row (no highlight)
    // and turns to its first page.
    std::function<void(int row)> fillControls;
    // Shows the window modally.
    std::function<void()> showModal;
};

class TParameterPage : public QWidget {
    Q_OBJECT
public:
    explicit TParameterPage(QWidget* parent = nullptr);

    // ---- refills
    // Fills the grid (all rows anew with rebuild, else rewritten in place)
    // and sets its filter: mode 9 the search, mode 5 the modified rows, else
    // the group (0 = all groups). Nothing happens for an activeCount below 1.
    void Update_Parameter_Table(int group, int activeCount, int viewMode, bool rebuild);
    // The filter of the modified view (5) or of the search (9); any other
    // mode lists every row. The first argument has no effect.
    void Set_Filter_Overview(int first, int mode);
    // MainViewMode := 0; hides the device columns and the report panel.
    void Clear_drive_setting_overview();
    // Shows the device columns of a comparison.
    void Show_drive_setting_overview();
    void Initialize_parameter_tree();
    // What the device builder runs after a rebuild of the tables.
    void RefreshAfterRebuild();
    // Refills the grid for the group selected in the tree, in MainViewMode.
    void RefillSelectedGroup();

    // ---- commands and events
    void MemorySettings1Click();
    void ModifiedParametersClick();
    void Edit_ParameterClick();
    void searchClick();
    void btnSearchDeleteClick();
    void ParameterGroupTreeChange();
    void ParameterGroupTreeClick();
    void ParameterCellDblClick(const QModelIndex& index);

    // The ParameterTable row (PRMNUM) of a grid index of the view, or -1.
    int ParameterRowAt(const QModelIndex& viewIndex) const;

    ParameterWindowHooks parameterWindow;

    QSplitter* Splitter = nullptr;
    TParameterGroupTree* ParameterGroupTree = nullptr;
    QLineEdit* SearchEdit = nullptr;
    QToolButton* btnSearchDelete = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* PreviewButton = nullptr;
    QPushButton* Edit_Parameter = nullptr;
    QTableView* PRMGRID = nullptr;
    TReportPanel* ReportSelection = nullptr;
    ParameterGridModel* GridModel = nullptr;
    ParameterFilterProxy* GridFilter = nullptr;

signals:
    // The page asks the main window to show it.
    void showParameterScreenRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createSearchRow(QWidget* parent);
    void createGrid(QWidget* parent);
    void createReportSelection(QWidget* parent);
    void fitColumns();
    void layoutColumns();
    void selectRow(const QModelIndex& viewIndex);
    void editParameter(int row);
    void searchEdited();

    // The width each column needs for its widest text.
    std::array<int, ParameterGridColumnCount> m_ContentWidth{};
};

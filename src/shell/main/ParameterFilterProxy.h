#pragma once
// ParameterFilterProxy: which rows of the parameter grid are listed. A group
// overview lists the rows of one group (or all) that the control-mode column
// lets through; the modified view lists every row whose program value differs
// from its default; the search view lists the rows whose search text holds
// the searched text. The search is a plain, case-blind "contains": no
// character of the text acts as a wildcard.

#include <QSortFilterProxyModel>

class ParameterGridModel;

// MainViewMode values.
enum : quint8 {
    mvmProgram = 0,
    mvmComparison = 2,
    mvmModified = 5,
    mvmSearch = 9,
};

struct ParameterFilter {
    enum class Kind {
        Overview, // control-mode condition, and the group when above 0
        Modified, // MODIFIED_FLAG_PRM_DEF is "1", nothing else
        Search,   // the text (when not empty) and the control-mode condition
        Everything,
    };
    Kind kind = Kind::Everything;
    int group = 0;
    QString text;
    // Lets the rows marked "F" (advanced) through the control-mode condition.
    bool factoryMode = false;
    // The control mode whose CTRLMODE column is tested (0..4).
    int controlMode = 0;

    bool operator==(const ParameterFilter&) const = default;
};

// The control-mode condition: the column's text lies between "1" and "E",
// or between "1" and "F" in factory mode.
bool ControlModeAdmits(const QString& controlModeText, bool factoryMode);

class ParameterFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ParameterFilterProxy(QObject* parent = nullptr);

    void setGridModel(ParameterGridModel* model);
    ParameterGridModel* gridModel() const { return m_Model; }

    void SetFilter(const ParameterFilter& filter);
    const ParameterFilter& Filter() const { return m_Filter; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    ParameterGridModel* m_Model = nullptr;
    ParameterFilter m_Filter;
};

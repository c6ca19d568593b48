/*
 * Decides which rows of the parameter grid are listed. The proxy sits over the ParameterGridModel
 * given to setGridModel and keeps the current ParameterFilter. filterAcceptsRow tests each source
 * row against that filter, reading the row's texts straight from the model.
 */
#include "ParameterFilterProxy.h"

#include "ParameterGridModel.h"

bool ControlModeAdmits(const QString& controlModeText, bool factoryMode) {
    const QString last = factoryMode ? QStringLiteral("F") : QStringLiteral("E");
    // This is a plain string comparison, so "4" and "A" pass, while "F" passes only in factory
    // mode. An empty text is below "1" and is rejected. "10" passes, because it sorts between "1"
    // and "E".
    return controlModeText >= QLatin1String("1") && controlModeText <= last;
}

ParameterFilterProxy::ParameterFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

void ParameterFilterProxy::setGridModel(ParameterGridModel* model) {
    m_Model = model;
    setSourceModel(model);
}

void ParameterFilterProxy::SetFilter(const ParameterFilter& filter) {
    m_Filter = filter;
    // The rows may have changed under an equal filter as well: filter anew.
    invalidateFilter();
}

bool ParameterFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!m_Model || sourceParent.isValid() || sourceRow < 0 || sourceRow >= m_Model->rowCount())
        return false;
    const ParameterGridRow& row = m_Model->Row(sourceRow);
    // A display flag of 0 or below hides the row under every filter kind, including Everything.
    if (row.displayFlag() <= 0)
        return false;
    // The mode is clamped to 0..4, so a controlMode of 7 tests CTRLMODE4.
    const int modeColumn = pgcCTRLMODE0 + qBound(0, m_Filter.controlMode, 4);
    const bool modeAdmits = ControlModeAdmits(row[modeColumn], m_Filter.factoryMode);
    switch (m_Filter.kind) {
    case ParameterFilter::Kind::Overview:
        return modeAdmits && (m_Filter.group <= 0 || row.group() == m_Filter.group);
    case ParameterFilter::Kind::Modified:
        return row.modified();
    case ParameterFilter::Kind::Search:
        return modeAdmits && (m_Filter.text.isEmpty() ||
                              row[pgcPRMSEARCH].contains(m_Filter.text, Qt::CaseInsensitive));
    case ParameterFilter::Kind::Everything:
        return true;
    }
    return false;
}

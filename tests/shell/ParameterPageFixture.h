#pragma once
// The main window started as the program starts it (the forms exist), with
// helpers to read what its Parameters page lists.

#include "DeviceState.h"
#include "ParameterFilterProxy.h"
#include "ParameterGridModel.h"
#include "ParameterGroupTree.h"
#include "ParameterPage.h"
#include "SearchIt.h"
#include "ServiceAccess.h"
#include "ShellFixture.h"

#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QToolButton>

class ParameterPageFixture : public ShellFixture {
protected:
    void SetUp() override {
        ReloadServiceAccessCode();
        ShellFixture::SetUp();
        SearchText.clear();
        create();
        FormsCreated = 1;
        form->resize(1280, 800);
        form->show();
        form->ShowParameterScreen();
    }
    void TearDown() override {
        FreeSearchIt();
        ShellFixture::TearDown();
        FormsCreated = 0;
        OptionFactoryMode = 0;
        SearchText.clear();
    }

    TParameterPage& page() { return *form->cxTabSheet2; }
    TParameterGroupTree& tree() { return *page().ParameterGroupTree; }
    const ParameterGridModel& model() { return *page().GridModel; }

    // "No." of every row the grid lists, in order.
    QStringList listed() {
        QStringList numbers;
        const QAbstractItemModel* shown = page().PRMGRID->model();
        for (int r = 0; r < shown->rowCount(); ++r)
            numbers << shown->index(r, pgcParameterNumber).data().toString();
        return numbers;
    }
    // The model row of a parameter number ("F052"); fails the test when none.
    const ParameterGridRow& row(const QString& number) {
        for (int r = 0; r < model().rowCount(); ++r)
            if (model().Row(r)[pgcParameterNumber] == number)
                return model().Row(r);
        ADD_FAILURE() << "no grid row " << number.toStdString();
        static const ParameterGridRow none;
        return none;
    }
    // The ParameterTable row of a parameter number.
    static int tableRow(const QString& number) {
        for (int r = 1; r <= ParameterCount; ++r)
            if (ParameterTable[static_cast<std::size_t>(r)]->PARAMETER_ID == number)
                return r;
        return 0;
    }
    static PRM_REC& parameter(const QString& number) {
        return *ParameterTable[static_cast<std::size_t>(tableRow(number))];
    }
    // Chooses the tree node as a user would.
    void choose(int stateIndex) {
        QTreeWidgetItem* node = tree().Node(stateIndex);
        ASSERT_NE(node, nullptr) << stateIndex;
        tree().setCurrentItem(node);
    }
    // The view index of a listed parameter, or an invalid index.
    QModelIndex viewIndex(const QString& number, int column) {
        const QAbstractItemModel* shown = page().PRMGRID->model();
        for (int r = 0; r < shown->rowCount(); ++r)
            if (shown->index(r, pgcParameterNumber).data().toString() == number)
                return shown->index(r, column);
        return {};
    }
    // A user's double click on a cell: the press that picks the cell, then
    // the double click.
    void doubleClick(const QModelIndex& index) {
        QWidget* viewport = page().PRMGRID->viewport();
        const QPoint at = page().PRMGRID->visualRect(index).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    }
};

inline Fixed4 F(qint64 whole) {
    return IntToFixed4(whole);
}

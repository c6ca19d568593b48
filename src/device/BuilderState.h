#pragma once
// The builder's working state, shared by the files of the builder only.

#include <QString>
#include <QtGlobal>

struct TBuilderState {
    quint16 DefinitionRow = 0;       // row being defined, 1-based
    quint16 NextRegisterAddress = 0; // register the next row takes
    quint16 LastParameterNumber = 0; // order mark of the first build
    quint16 LastSignalNumber = 0;    // order mark of the first build
    int GroupCount = 0;              // group letters met so far
    QString PreviousGroup;           // letter of the previous row
    int SignalBlock = 1;             // read block being defined
};

TBuilderState& Builder();

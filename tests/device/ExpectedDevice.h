#pragma once
// The device description as the device's documentation tables give it, written
// out independently of the builder so that the tests compare two sources.

#include "VarDrive.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

struct ExpectedItem {
    int value;
    QString text;
};
using ExpectedList = std::vector<ExpectedItem>;

struct ExpectedParameter {
    int reg = 0;
    char group = 0;
    QString title;
    quint8 editType = 0;
    qint64 minimum = 0, maximum = 0;
    QString unit;
    qint64 defaultValue = 0;
    QString key;
    TPrmListId list = pliNone;
    bool readOnly = false;
    bool factoryOnly = false;
    std::optional<qint64> disabledValue; // rows with an "Off" value
    qint64 step = 1;
    std::vector<TDependencyIndex> items;
    std::optional<std::pair<qint64, qint64>> fahrenheit; // second range "°F"
};

// The parameter rows of a firmware index (0..14), in register order.
std::vector<ExpectedParameter> ExpectedParameters(int firmwareIndex);
// Items of every parameter value list, before the range filter.
const ExpectedList& ExpectedValueList(TPrmListId id);

struct ExpectedSignal {
    int row;
    int reg;
    QString title;
    QString key;
    quint8 editType;
    double minimum, maximum;
    QString unit;
    qint64 demoBase;
    int demoRange;
    std::vector<TDependencyIndex> items;
    int block; // 0 = none
    quint16 mask = 0;
    quint8 shift = 0;
};
std::vector<ExpectedSignal> ExpectedSignals();

/*
 * Holds the helpers over the device records. FlashSetRange builds a 256-bit set from an inclusive
 * index range, and four predicates sort parameter EDIT_TYPE codes by the editor and extras they
 * need.
 */
#include "VarDrive.h"

// With first greater than last, the set stays empty; std::bitset::set throws std::out_of_range for
// an index of 256 or more.
FLASHSET FlashSetRange(int first, int last) {
    FLASHSET set;
    for (int i = first; i <= last; ++i)
        set.set(static_cast<std::size_t>(i));
    return set;
}

bool IsListEditType(quint8 editType) {
    return editType == etList;
}

bool IsEditBoxEditType(quint8 editType) {
    // Every named parameter code except etList; unknown codes answer false.
    switch (editType) {
    case etNumber:
    case etTimeOfDay:
    case etNumberWithOff:
    case etStep:
    case etStepWithOff:
    case etMultiRegisterWithOff:
    case etText:
    case etMultiRegister:
    case etTemperatureRange:
        return true;
    default:
        return false;
    }
}

bool HasDisabledValueEditType(quint8 editType) {
    switch (editType) {
    case etTimeOfDay:
    case etNumberWithOff:
    case etStepWithOff:
    case etMultiRegisterWithOff:
    case etTemperatureRange:
        return true;
    default:
        return false;
    }
}

bool HasStepSizeEditType(quint8 editType) {
    return editType == etStep || editType == etStepWithOff;
}

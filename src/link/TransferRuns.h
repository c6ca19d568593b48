#pragma once
// Which parameter rows a transfer moves, and how they go out on the wire.
//
// A read moves every row the selected firmware has (read-only rows too); a
// write moves only the rows that can be changed in the column's control mode.
// The listed rows are cut into runs of consecutive registers, at most
// MAX_REGISTERS_PER_REQUEST each, so that every run is one request; every
// listed row is in exactly one run and the runs keep the rows' order. Nothing
// is ever sent to a register that has no listed row.

#include "DeviceState.h"
#include "RowTable.h"

#include <bitset>
#include <vector>

// The most registers one read or write request of a transfer carries.
inline constexpr int MAX_REGISTERS_PER_REQUEST = 18;

// The group letters (Menu) and group digits (Menu_Sub) a range transfer
// accepts.
struct TParameterGroupFilter {
    std::bitset<256> Letters;
    std::bitset<256> Digits;

    // 'A'..'Z', 'a'..'z' and '0'..'9': what the program always passes.
    static TParameterGroupFilter All();
    bool Allows(const PRM_REC& row) const;
};

enum class TTransferDirection { Read, Write };

// What decides whether a row is listed.
struct TTransferListing {
    TTransferDirection Direction = TTransferDirection::Read;
    int Column = 0;
    // Write: the motor is running, so only rows changeable while running go.
    bool MotorRunning = false;
    bool ExcludeKvaTotal = false;
    bool ExcludeKvaVoltage = false;
};

// The row passes the listing (not the group filter).
bool TransferRowListed(const TParameterTable& Table, int Row, const TTransferListing& Listing);

// The rows FirstRow..LastRow that pass the listing and the group filter, in
// row order.
std::vector<int> ListTransferRows(const TParameterTable& Table, const TParameterGroupFilter& Groups,
                                  int FirstRow, int LastRow, const TTransferListing& Listing);

// One request of a transfer: the register of its first row and its rows, whose
// registers follow each other without a gap.
struct TTransferRun {
    quint16 FirstRegister = 0;
    std::vector<int> Rows;
};

// The listed rows cut into runs: a new run at the first row, at a row whose
// register does not follow the previous row's, and after
// MAX_REGISTERS_PER_REQUEST rows.
std::vector<TTransferRun> BuildTransferRuns(const TParameterTable& Table,
                                            const std::vector<int>& Rows);

/*
 * Decides which parameter rows a transfer moves and groups them into requests. ListTransferRows
 * walks a row range and keeps each row that exists, passes isListed for the transfer's direction
 * and passes the group filter. BuildTransferRuns then cuts that list into runs of consecutive
 * registers, each no longer than MAX_REGISTERS_PER_REQUEST. Each public function wraps the
 * parameter table in a TRowTable whose Row gives null for a row it does not hold, and such rows
 * are skipped.
 */
#include "TransferRuns.h"

#include "RowChecks.h"

namespace {

// A character at or above 256 is never in the set, and the size test also keeps bitset::test from
// throwing out_of_range for it.
bool inSet(const std::bitset<256>& set, QChar c) {
    return c.unicode() < set.size() && set.test(c.unicode());
}

bool isListed(const TRowTable& table, int row, const TTransferListing& listing) {
    // A read lists any row active for the column (last argument 0). A write first needs the row to
    // be transmittable (argument 2), and then the running-motor and KVA exclusions can each only
    // remove it.
    if (listing.Direction == TTransferDirection::Read)
        return IsParameterActive(table, row, listing.Column, 0);
    if (!IsParameterTransmittable(table, row, listing.Column, 2))
        return false;
    const PRM_REC& rec = *table.Row(row);
    if (listing.MotorRunning && !rec.RUNNING)
        return false;
    if (listing.ExcludeKvaTotal && rec.KVA_TOTAL)
        return false;
    return !(listing.ExcludeKvaVoltage && rec.KVA_VOLTAGE);
}

} // namespace

bool TransferRowListed(const TParameterTable& Table, int Row, const TTransferListing& Listing) {
    const TRowTable table(Table);
    // The row must exist before isListed, which dereferences it on the write path.
    return table.Row(Row) && isListed(table, Row, Listing);
}

TParameterGroupFilter TParameterGroupFilter::All() {
    TParameterGroupFilter filter;
    for (char c = 'A'; c <= 'Z'; ++c) {
        filter.Letters.set(static_cast<unsigned char>(c));
        filter.Letters.set(static_cast<unsigned char>(c - 'A' + 'a'));
    }
    for (char c = '0'; c <= '9'; ++c)
        filter.Digits.set(static_cast<unsigned char>(c));
    return filter;
}

bool TParameterGroupFilter::Allows(const PRM_REC& row) const {
    return inSet(Letters, row.Menu) && inSet(Digits, row.Menu_Sub);
}

std::vector<int> ListTransferRows(const TParameterTable& Table, const TParameterGroupFilter& Groups,
                                  int FirstRow, int LastRow, const TTransferListing& Listing) {
    const TRowTable table(Table);
    std::vector<int> rows;
    for (int row = FirstRow; row <= LastRow; ++row) {
        const PRM_REC* rec = table.Row(row);
        if (rec && isListed(table, row, Listing) && Groups.Allows(*rec))
            rows.push_back(row);
    }
    return rows;
}

std::vector<TTransferRun> BuildTransferRuns(const TParameterTable& Table,
                                            const std::vector<int>& Rows) {
    const TRowTable table(Table);
    std::vector<TTransferRun> runs;
    // The runs.empty() test, not this start value, opens the first run, since a row at register 0
    // would equal -1 + 1.
    int previousRegister = -1;
    for (int row : Rows) {
        const PRM_REC* rec = table.Row(row);
        if (!rec)
            continue;
        const int reg = rec->PRMADDR;
        // For example, registers 10, 11, 12 and 14 give a run at 10 with three rows and a run at
        // 14 with one row. Twenty consecutive registers give runs of 18 and 2.
        if (runs.empty() || reg != previousRegister + 1 ||
            runs.back().Rows.size() >= static_cast<std::size_t>(MAX_REGISTERS_PER_REQUEST))
            runs.push_back({rec->PRMADDR, {}});
        runs.back().Rows.push_back(row);
        previousRegister = reg;
    }
    return runs;
}

/*
 * Converts between fixed-point row values and 16-bit device registers in both directions.
 * Parameters scale by the row's divisor. Signals scale by their scale, or, for advanced rows, by
 * two operands applied in the row's operation order. The receiving path applies each order with
 * the steps reversed, so a value read back meets the inverse of the sending steps. Signal reads
 * also mask and shift the register before any scaling.
 */
#include "RegisterConversion.h"

#include "RowChecks.h"
#include "SignalScaling.h"
#include "ValueAccess.h"
#include "ValueRanges.h"

namespace {

constexpr qint64 RegisterSpan = 65536;
constexpr quint16 SignBit = 0x8000;

Fixed4 signedRegister(quint16 reg, bool negativeAllowed) {
    // Example: register 0xFFFE on a row that may be negative gives -(65536 - 65534) = -2; on any
    // other row it gives 65534.
    if ((reg & SignBit) && negativeAllowed)
        return IntToFixed4(-(RegisterSpan - reg));
    return IntToFixed4(reg);
}

// Multiplications by 1.0 and divisions by 0 or 1.0 are skipped.
Fixed4 multiplied(Fixed4 v, Fixed4 factor) {
    return factor == Fixed4One ? v : Fixed4Mul(v, factor);
}
Fixed4 divided(Fixed4 v, Fixed4 divisor) {
    return divisor == 0 || divisor == Fixed4One ? v : Fixed4Div(v, divisor);
}

// Shifting a 32-bit word by 32 or more is undefined in C++, so such a shift gives 0 here; a shift
// of 0 or below leaves w unchanged.
quint32 shiftedRight(quint32 w, qint64 shift) {
    if (shift <= 0)
        return w;
    return shift >= 32 ? 0 : w >> shift;
}

} // namespace

quint16 ToRegister16(Fixed4 value) {
    // Rounding the magnitude keeps ties symmetric: 2.5 and -2.5 both round to n = 2 before the
    // sign is applied again.
    const qint64 n = Fixed4ToIntHalfEven(value < 0 ? -value : value);
    if (value < 0) {
        if (n == 0)
            return 0;
        // Example: -3 gives 65533; -40000 saturates at n = 32768 and gives 32768, the lowest
        // 16-bit two's-complement value.
        return static_cast<quint16>(RegisterSpan - std::min<qint64>(n, RegisterSpan / 2));
    }
    return static_cast<quint16>(std::min<qint64>(n, RegisterSpan - 1));
}

quint16 ParameterValueForDevice(const TRowTable& table, int row, int column) {
    if (!table.Row(row))
        return 0;
    Fixed4 v = ParameterRawValue(table, row, column, false);
    // A row holding its disabled value skips both the clamp and the divisor, so the clamp cannot
    // pull it into the range.
    if (!HoldsDisabledValue(table, row, column))
        v = Fixed4Mul(ClampToParameterRange(table, row, column, v), ParameterDivisor(table, row));
    return ToRegister16(v);
}

void SetParameterFromDevice(const TRowTable& table, int row, int column, quint16 reg) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return;
    const Fixed4 divisor = ParameterDivisor(table, row);
    // A divisor of 0 leaves the column as it was instead of dividing by zero.
    if (divisor == 0)
        return;
    // The sign is read from bit 15 only when the row's minimum for this column is below 0.
    Fixed4 v = signedRegister(reg, ParameterMinimum(table, row, column) < 0);
    // The disabled value travels unscaled in both directions.
    const bool disabled = HasDisabledValue(table, row) && v == rec->DisabledValue;
    if (divisor != Fixed4One && !disabled)
        v = Fixed4Div(v, divisor);
    StoreParameterValue(table, row, column, false, v);
}

quint16 SignalValueForDevice(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return 0;
    Fixed4 v = rec->Value_Index[TransferColumn];
    if (IsAdvancedSignal(table, row)) {
        const TAdvancedOscOperations& op = rec->AdvancedOscOperations;
        if (op.Order == aooDivideThenMultiply)
            v = divided(multiplied(v, op.Value1.GetValue(false)), op.Value2.GetValue(false));
        else if (op.Order == aooMultiplyThenDivide)
            v = multiplied(divided(v, op.Value1.GetValue(false)), op.Value2.GetValue(false));
    } else {
        const Fixed4 scale = SignalScale(table, row);
        // With a scale of 0, nothing is multiplied and the register sent is 0.
        if (scale == 0)
            return 0;
        v = multiplied(v, scale);
    }
    return ToRegister16(v);
}

void SetSignalFromDevice(const TRowTable& table, int row, quint16 reg) {
    PRM_REC* rec = table.Row(row);
    if (!rec)
        return;
    // The 16-bit register is widened so that masks and shifts taken from 32-bit operands apply
    // without loss.
    quint32 w = reg;
    const bool advanced = IsAdvancedSignal(table, row);
    const TAdvancedOscOperations& op = rec->AdvancedOscOperations;
    if (advanced) {
        if (op.Order == aooMaskThenShift) {
            w &= static_cast<quint32>(op.Value1.GetValue_Integer(false));
            w = shiftedRight(w, op.Value2.GetValue_Integer(false));
        } else if (op.Order == aooShiftThenMask) {
            w = shiftedRight(w, op.Value1.GetValue_Integer(false));
            w &= static_cast<quint32>(op.Value2.GetValue_Integer(false));
        }
    } else {
        // A Mask of 0 means no masking.
        if (rec->Mask != 0)
            w &= rec->Mask;
        w = shiftedRight(w, rec->Shift);
    }
    Fixed4 v = IntToFixed4(w);
    // The sign comes from the whole register. When bit 15 is set and the signal can be negative,
    // the masked and shifted word is replaced by the full register read as two's complement.
    if ((reg & SignBit) && SignalMinimum(table, row) < 0)
        v = signedRegister(reg, true);
    if (advanced) {
        if (op.Order == aooDivideThenMultiply)
            v = multiplied(divided(v, op.Value1.GetValue(false)), op.Value2.GetValue(false));
        else if (op.Order == aooMultiplyThenDivide)
            v = divided(multiplied(v, op.Value1.GetValue(false)), op.Value2.GetValue(false));
    } else {
        const Fixed4 scale = SignalScale(table, row);
        // A scale of 0 returns before the store, so column 7 keeps its old value.
        if (scale == 0)
            return;
        v = divided(v, scale);
    }
    rec->Value_Index[TransferColumn] = v;
}

#pragma once
// The scale and limits of signal rows. The live windows read each node's
// full-scale values into a scaling slot (channel 1..6 of SignalScaling) and
// select that slot before a value is read or drawn: current signals divide by
// the channel's Max_Ct, frequency signals by Scaling_Hz, and each kind of
// signal takes its maximum from the channel.

#include "RowTable.h"

// CurrentChannel := channel; 0 (or less) becomes 1, above 6 becomes 6.
void SelectScalingSlot(TSignalScaling& scaling, int channel);
// The value of scaling item 117..125 for the current channel (after selecting
// it again, so an unset channel counts as 1); 0 for any other item.
Fixed4 GetScalingValue(TSignalScaling& scaling, int item);
// Sets an item's value for a channel 1..6 (the live windows' scaling read).
void SetScalingValue(TSignalScaling& scaling, int item, int channel, Fixed4 value);

// The row's divisor (1.0 for an invalid row), replaced by the channel's Max_Ct
// for a current signal and by Scaling_Hz for a frequency signal when above 0.
Fixed4 SignalScale(const TRowTable& table, int row);
Fixed4 SignalMinimum(const TRowTable& table, int row);
// By kind of signal, from the current channel's scaling; else range 0.
Fixed4 SignalMaximum(const TRowTable& table, int row);
int SignalDecimals(const TRowTable& table, int row);

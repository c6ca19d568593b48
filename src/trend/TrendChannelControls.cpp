/*
 * Reads channel n's signal list: ChannelSignal gives the selected item's tag (-1 when missing or
 * when n is outside 1..TrendChannelCount), and ChannelSelected is true past item 0.
 */
#include "TrendChannelControls.h"

#include "WuvoUiHelper.h"

#include <QComboBox>

int TrendChannelControls::ChannelSignal(int n) const {
    if (n < 1 || n > TrendChannelCount)
        return -1;
    const QComboBox* list = Signal[n];
    return GetComboTag(list, list->currentIndex(), -1);
}

bool TrendChannelControls::ChannelSelected(int n) const {
    return n >= 1 && n <= TrendChannelCount && Signal[n]->currentIndex() > 0;
}

// The link side of the communication setup: opening the register link with
// the window's settings, closing it, and the test's reads.

#include "SerialSetup.h"

#include "DeviceTables.h"

#include <QThread>

void TSerialSetup::open_communications() {
    m_link.Open(CurrentSettings());
}

bool TSerialSetup::reopen() {
    Close_Communications();
    // The port or peer needs a moment before the same line is opened again;
    // no events run meanwhile.
    QThread::msleep(Timing.ReopenPause);
    open_communications();
    return LinkFlags[0] != 0;
}

bool TSerialSetup::readRevision(quint8 address) {
    const int row = DependencyMap[deiZen60Revision];
    if (row <= 0 || row > ParameterCount || !ParameterTable[static_cast<std::size_t>(row)])
        return false;
    quint16 revision = 0;
    return m_link.ReadHoldingRegister(address,
                                      ParameterTable[static_cast<std::size_t>(row)]->PRMADDR,
                                      revision, TWuvoModbus_Options(), &m_blnCancelTest);
}

#pragma once
// The link's long-lived windows and the program's register link: freed
// together at the end of the program, and by the tests' guard after each test.

// Frees the network choice, the communication setup, "Error Detected", the
// transfer window, "Scan Results" and then the register link (which closes
// the link), and sets each global instance back to null. The link's hooks are
// emptied first, so nothing reports to a window that is gone.
void FreeLinkWindows();

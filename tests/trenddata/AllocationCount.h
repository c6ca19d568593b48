#pragma once
// The number of operator new calls since the test program started.

long AllocationCount();

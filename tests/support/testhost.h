#pragma once
// The headless host of in-process tests, fuzz targets and benchmarks, and the
// look at its virtual clock that only they take.

#include <cstdint>

// Installs a headless host with an empty script that never ends the run, and
// starts graphics (black screen, full viewport).
void InstallTestHost();
// The installed host's virtual clock in milliseconds.
uint32_t HeadlessNowMs();

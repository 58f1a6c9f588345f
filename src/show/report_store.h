// The reports of the project's last shows, kept in its extension state, newest first.
#pragma once

#include <vector>

#include "show/show_report.h"

constexpr int kKeptShowReports = 10;

// Stores `report` as the newest; the oldest beyond the ten kept goes. False when the host did not
// keep it.
bool StoreShowReport(const ShowReport& report);
// The stored reports, newest first; one that cannot be read is left out.
std::vector<ShowReport> LoadShowReports();

#pragma once
// The program's report hook: each report becomes a modal message box, and the pressed button its answer.
#include "common/zu_report.h"

std::uint16_t ShowReportBox(const TZuReport &ArgReport);

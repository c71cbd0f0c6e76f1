/*
 * Keeps one process-wide report hook and passes each report to it. Without a hook, the text goes
 * to the warning log.
 */
#include "common/zu_report.h"

#include <QDebug>
#include <utility>

namespace {

// A function-local static, created on first use.
TZuReportHook &reportHook()
{
    static TZuReportHook hook;
    return hook;
}

} // namespace

TZuReportHook Zu_SetReportHook(TZuReportHook ArgHook)
{
    return std::exchange(reportHook(), std::move(ArgHook));
}

std::uint16_t Zu_Report(int ArgKind, const QString &ArgMsg, unsigned ArgButtons)
{
    // An empty std::function tests false, so an unset hook falls through to the log.
    if (const TZuReportHook &hook = reportHook())
        return hook(TZuReport{ArgKind, ArgMsg, ArgButtons});
    qWarning().noquote() << ArgMsg;
    return mrNone;
}

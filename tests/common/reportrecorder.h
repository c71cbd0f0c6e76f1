#pragma once
// Records what the routines below the windows report while it lives, answering each with one button.
#include "common/zu_report.h"

#include <QList>
#include <QStringList>
#include <utility>

class ReportRecorder {
public:
    explicit ReportRecorder(std::uint16_t answer = mrOk)
        : previous_(Zu_SetReportHook([this, answer](const TZuReport &report) {
              reports << report;
              return answer;
          }))
    {
    }
    ~ReportRecorder() { Zu_SetReportHook(std::move(previous_)); }
    ReportRecorder(const ReportRecorder &) = delete;
    ReportRecorder &operator=(const ReportRecorder &) = delete;

    QStringList texts() const
    {
        QStringList result;
        for (const TZuReport &report : reports)
            result << report.Text;
        return result;
    }

    QList<TZuReport> reports;

private:
    TZuReportHook previous_;
};

#pragma once
// The workbench's text tools on the statement page: "整形" lays a statement out in lines before its
// keywords and commas, "解析" turns SQL written as a string expression in program source back into
// plain SQL.
#include <QString>
#include <QStringList>

// "整形" of the page's text: the lines that replace the page. ArgCommaBreak: "カンマ改行".
QStringList ArrangeSql(const QString &ArgText, bool ArgCommaBreak);

struct TAnalyzedSql {
    QStringList Lines;
    // The values of the "//[DataSource" and "//[TableName" directive lines; empty where none.
    QString Alias;
    QString TableName;
};

// "解析" of the page's lines.
TAnalyzedSql AnalyzeSourceSql(const QStringList &ArgLines);

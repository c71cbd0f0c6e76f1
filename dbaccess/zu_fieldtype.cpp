/*
 * Pairs every TFieldType value with its name in one table, and looks the table up in either
 * direction.
 */
#include "dbaccess/zu_fieldtype.h"

// The rows are in enum order, so Zu_ChgDBF2St can index the table by the value. A new enum member
// needs its row at the same position and the size 41 raised.
const std::array<TFieldTblEntry, 41> GVemraComCns_TFieldTbl = {{
    {ftUnknown, "ftUnknown"}, {ftString, "ftString"}, {ftSmallint, "ftSmallint"}, {ftInteger, "ftInteger"},
    {ftWord, "ftWord"}, {ftBoolean, "ftBoolean"}, {ftFloat, "ftFloat"}, {ftCurrency, "ftCurrency"},
    {ftBCD, "ftBCD"}, {ftDate, "ftDate"}, {ftTime, "ftTime"}, {ftDateTime, "ftDateTime"},
    {ftBytes, "ftBytes"}, {ftVarBytes, "ftVarBytes"}, {ftAutoInc, "ftAutoInc"}, {ftBlob, "ftBlob"},
    {ftMemo, "ftMemo"}, {ftGraphic, "ftGraphic"}, {ftFmtMemo, "ftFmtMemo"}, {ftParadoxOle, "ftParadoxOle"},
    {ftDBaseOle, "ftDBaseOle"}, {ftTypedBinary, "ftTypedBinary"}, {ftCursor, "ftCursor"},
    {ftFixedChar, "ftFixedChar"}, {ftWideString, "ftWideString"}, {ftLargeint, "ftLargeint"},
    {ftADT, "ftADT"}, {ftArray, "ftArray"}, {ftReference, "ftReference"}, {ftDataSet, "ftDataSet"},
    {ftOraBlob, "ftOraBlob"}, {ftOraClob, "ftOraClob"}, {ftVariant, "ftVariant"},
    {ftInterface, "ftInterface"}, {ftIDispatch, "ftIDispatch"}, {ftGuid, "ftGuid"},
    {ftTimeStamp, "ftTimeStamp"}, {ftFMTBcd, "ftFMTBcd"}, {ftFixedWideChar, "ftFixedWideChar"},
    {ftWideMemo, "ftWideMemo"}, {ftOraTimeStamp, "ftOraTimeStamp"},
}};

TFieldType Zu_ChgDBF2Ft(const QString &ArgString)
{
    // An exact, case-sensitive match: "ftstring" gives ftUnknown.
    for (const TFieldTblEntry &entry : GVemraComCns_TFieldTbl) {
        if (ArgString == QLatin1String(entry.Name))
            return entry.Value;
    }
    return ftUnknown;
}

QString Zu_ChgDBF2St(int ArgTF)
{
    // Range check before indexing: 41 or -1 gives "ftUnknown", and so does 0, which is the table's
    // own first row.
    if (ArgTF < 0 || ArgTF >= static_cast<int>(GVemraComCns_TFieldTbl.size()))
        return QStringLiteral("ftUnknown");
    return QLatin1String(GVemraComCns_TFieldTbl[static_cast<size_t>(ArgTF)].Name);
}

#pragma once
// The data type of a field or parameter, with the names the system shows and stores.
#include <QString>
#include <array>
#include <cstdint>

enum TFieldType : std::uint8_t {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate,
    ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle,
    ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference,
    ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd,
    ftFixedWideChar, ftWideMemo, ftOraTimeStamp
};

struct TFieldTblEntry {
    TFieldType Value;
    const char *Name;
};

extern const std::array<TFieldTblEntry, 41> GVemraComCns_TFieldTbl;

// The field type of that exact name, or ftUnknown.
TFieldType Zu_ChgDBF2Ft(const QString &ArgString);
// The name of the field type, or "ftUnknown" outside the table.
QString Zu_ChgDBF2St(int ArgTF);

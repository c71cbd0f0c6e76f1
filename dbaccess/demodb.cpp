/*
 * Creates a small SQLite demo database from one embedded SQL script, and gives the connection
 * string that opens it. CreateDemoDatabase runs the whole script in a single sqlite3_exec call,
 * inside the script's own BEGIN and COMMIT. It builds a side file and renames it into place only
 * when everything succeeded.
 */
#include "dbaccess/demodb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace {

// A few related tables with Japanese names, dates, numbers, NULLs and long texts.
const char *const CnsDemoSql = R"SQL(
BEGIN;
CREATE TABLE 部署 ( -- 部署マスタ
  部署コード TEXT PRIMARY KEY, -- 部署を表すコード
  部署名 TEXT NOT NULL,
  電話番号 TEXT
);
CREATE TABLE 社員 ( -- 社員マスタ
  社員番号 INTEGER PRIMARY KEY,
  氏名 VARCHAR(40) NOT NULL,
  フリガナ VARCHAR(80),
  部署コード TEXT REFERENCES 部署(部署コード),
  入社日 DATE,
  月給 NUMERIC(10,0),
  更新日時 TIMESTAMP,
  備考 TEXT
);
CREATE TABLE 商品 ( -- 商品マスタ
  商品コード VARCHAR(10) PRIMARY KEY,
  商品名 VARCHAR(60) NOT NULL,
  単価 NUMERIC(10,2) NOT NULL,
  在庫数 INTEGER DEFAULT 0,
  販売終了 BOOLEAN DEFAULT 0
);
CREATE TABLE 受注 ( -- 受注明細
  受注番号 INTEGER NOT NULL,
  行番号 INTEGER NOT NULL,
  受注日 DATE NOT NULL,
  社員番号 INTEGER REFERENCES 社員(社員番号),
  商品コード VARCHAR(10) REFERENCES 商品(商品コード),
  数量 INTEGER NOT NULL,
  PRIMARY KEY (受注番号, 行番号)
);
CREATE TABLE 作業メモ ( -- 主キーのない表
  日付 DATE,
  内容 TEXT
);
CREATE VIEW 社員一覧 AS
  SELECT s.社員番号, s.氏名, b.部署名, s.入社日 FROM 社員 s LEFT JOIN 部署 b ON b.部署コード = s.部署コード;
INSERT INTO 部署 VALUES ('S01', '営業部', '03-1234-5601'), ('K01', '開発部', '03-1234-5602'),
  ('G01', '総務部', NULL);
INSERT INTO 社員 VALUES
  (1001, '山田 太郎', 'ヤマダ タロウ', 'S01', '2015-04-01', 320000, '2024-03-31 18:05:09', NULL),
  (1002, '佐藤 花子', 'サトウ ハナコ', 'K01', '2018-10-01', 295000, '2024-04-01 00:00:00', '在宅勤務'),
  (1003, '鈴木 一郎', NULL, 'K01', '2020-04-01', 270000, NULL, 'O''Neil 氏と共同作業'),
  (1004, '高橋 美咲', 'タカハシ ミサキ', 'G01', '2023-04-01', NULL, '2024-05-20 09:30:00', '１行目' || char(13) || char(10) || '２行目'),
  (1005, '伊藤 健', 'イトウ ケン', NULL, NULL, 250000, NULL, NULL);
INSERT INTO 商品 VALUES ('A-001', 'ボールペン 黒', 120, 350, 0), ('A-002', 'ノート Ａ４', 240.5, 80, 0),
  ('B-010', '電卓', 1980, 0, 1), ('C-100', '付箋 ７５×７５', 98.25, NULL, 0);
INSERT INTO 受注 VALUES (1, 1, '2024-06-01', 1001, 'A-001', 10), (1, 2, '2024-06-01', 1001, 'A-002', 5),
  (2, 1, '2024-06-03', 1002, 'B-010', 1), (3, 1, '2024-06-10', 1004, 'C-100', 20);
INSERT INTO 作業メモ VALUES ('2024-06-01', '棚卸し'), ('2024-06-01', '棚卸し'), (NULL, NULL);
COMMIT;
)SQL";

// Lets unique_ptr close the handle on every path out of the block. sqlite3_open_v2 can hand back a
// handle even when it fails, and that handle must still be closed; sqlite3_close accepts a null
// handle.
struct SqliteClose {
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};

} // namespace

bool CreateDemoDatabase(const QString &ArgPath)
{
    // Any existing file counts as success and its contents are not checked, so an existing demo is
    // never rebuilt over a user's changes.
    if (QFileInfo::exists(ArgPath))
        return true;
    // The result of mkpath is not checked; a missing directory shows up as the open failing.
    QDir().mkpath(QFileInfo(ArgPath).absolutePath());
    // Built under a temporary name, so a failure never leaves a half-made demo behind.
    const QString building = ArgPath + QStringLiteral(".new");
    // Removes a side file left by an earlier failed run, so that the script's CREATE TABLE
    // statements do not meet tables that already exist.
    QFile::remove(building);
    bool ok = false;
    {
        // This scope closes the database before the rename, so the file is complete and no longer
        // held open when it is moved.
        sqlite3 *raw = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(building).constData(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::unique_ptr<sqlite3, SqliteClose> db(raw);
        // sqlite3_exec stops at the first failing statement and returns an error; the side file is
        // then deleted below.
        ok = rc == SQLITE_OK && sqlite3_exec(db.get(), CnsDemoSql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (ok)
        ok = QFile::rename(building, ArgPath);
    if (!ok)
        QFile::remove(building);
    return ok;
}

QString DemoConnectString(const QString &ArgPath)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + ArgPath;
}

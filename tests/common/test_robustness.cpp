// Random and truncated multibyte input for the routines that take whatever a user's file holds:
// none may crash, hang or read past its input (the tests run under the address sanitizer).
#include "common/zu_codepage.h"
#include "common/zu_dates.h"
#include "common/zu_encodedetect.h"
#include "common/zu_henkanj.h"
#include "common/zu_numbers.h"
#include "common/zu_strings.h"
#include "common/zu_textfile.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kInputs = 3000;

// Bytes that matter to the detectors and decoders, drawn more often than chance would.
const QByteArray kInteresting = QByteArray("\x1B$B(@&+-/'\" ,:=\r\n\0", 18)
    + QByteArray("\x80\x81\x8E\x8F\x9F\xA0\xA1\xBF\xC0\xDF\xE0\xEF\xF0\xF7\xF8\xFC\xFD\xFE\xFF");

class Inputs {
public:
    explicit Inputs(quint32 seed) : random_(seed) {}

    int below(int n) { return static_cast<int>(random_.bounded(n)); }

    QByteArray bytes()
    {
        switch (below(4)) {
        case 0: return noise();
        case 1: return truncated(CodePage932Encode(text()));
        case 2: return truncated(text().toUtf8());
        default: {
            const QString t = text();
            return truncated(QByteArray(reinterpret_cast<const char *>(t.utf16()), t.size() * 2));
        }
        }
    }

    // Japanese, ASCII, half-width katakana, symbols and lone surrogates.
    QString text()
    {
        static const QString pool = QStringLiteral("あア漢字表ソｱﾞ　ー＝ａ１ 'a,:/=\t\r\n0129-.年月日令和平成");
        QString out;
        const int n = below(40);
        for (int i = 0; i < n; ++i) {
            const int pick = below(10);
            if (pick == 0)
                out += QChar(static_cast<char16_t>(random_.bounded(0x10000)));
            else
                out += pool[below(static_cast<int>(pool.size()))];
        }
        return out;
    }

private:
    QByteArray noise()
    {
        QByteArray out;
        const int n = below(300);
        for (int i = 0; i < n; ++i) {
            if (below(2) == 0)
                out += kInteresting[below(static_cast<int>(kInteresting.size()))];
            else
                out += static_cast<char>(below(256));
        }
        return out;
    }

    QByteArray truncated(const QByteArray &bytes)
    {
        return bytes.left(bytes.isEmpty() ? 0 : below(static_cast<int>(bytes.size()) + 1));
    }

    QRandomGenerator random_;
};

} // namespace

class TestRobustness : public QObject {
    Q_OBJECT

private slots:
    void detectionAndReading();
    void tokenisers();
    void datesAndNumbers();
};

void TestRobustness::detectionAndReading()
{
    Inputs inputs(20120401);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("input.txt");
    for (int i = 0; i < kInputs; ++i) {
        QByteArray bytes = inputs.bytes();
        if (bytes.isEmpty())
            bytes = "x";            // an empty file is refused before any reading
        const int code = CheckEncoding(bytes, TIgnoreEncode::fromInt(inputs.below(64)));
        QVERIFY(code >= -1 && code <= 9);
        // Detach the sample, so a read past its end lands outside any allocation.
        QVERIFY(CheckEncoding(QByteArray(bytes.constData(), bytes.size())) >= -1);

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        TFS_Inf fs;
        fs.FNm = path;
        QCOMPARE(Zu_FTOpen(fs), 0);
        int lines = 0;
        while (Zu_FTRead(fs) == 0)
            QVERIFY(++lines <= bytes.size() + 1);
        QCOMPARE(Zu_FTClose(fs), 0);
    }
}

void TestRobustness::tokenisers()
{
    Inputs inputs(932);
    for (int i = 0; i < kInputs; ++i) {
        const QByteArray bytes = inputs.bytes();
        const QString text = i % 2 ? CodePage932Decode(bytes) : inputs.text();

        QStringList tokens;
        QVERIFY(Zu_KGetToken(text, tokens));
        QVERIFY(tokens.size() <= text.size());

        // The callers' loop: items until an empty one, never more calls than characters.
        const QChar delimiter = QStringLiteral(",: =/")[inputs.below(5)];
        int idx = 0;
        int calls = 0;
        while (!Zu_ItemCut(text, idx, delimiter).isEmpty())
            QVERIFY(++calls <= text.size());

        const int size = inputs.below(40);
        const QString cut = Zu_KCopy(text, inputs.below(60) - 5, size, inputs.below(3));
        QVERIFY(CodePage932Encode(cut).size() <= std::max(size, 0) || size <= 0);
        QVERIFY(Zu_IsCharType(text) >= 0);
        QVERIFY(ZenToHank(text).size() <= 2 * text.size());
        QVERIFY(Zu_Pos(text, text.left(inputs.below(3)), inputs.below(50) - 10) >= 0);
        Zu_Check(text, inputs.text(), QStringLiteral("US"));
    }
}

void TestRobustness::datesAndNumbers()
{
    Inputs inputs(2019);
    for (int i = 0; i < kInputs; ++i) {
        const QString text = inputs.text();
        Zu_YMDToDate(text);
        QDateTime value;
        Zu_TryYMDHHMMToDateTime(text, value);
        try {
            Zu_EditDate(text, QStringLiteral("Cns_GGEEMMDD"), true);
        } catch (const EConvertError &) {
            // a time part that is no clock time is the caller's to report
        }
        const QString number = Zu_DelDustNumZ(text);
        QVERIFY(!number.isEmpty());
    }
}

QTEST_MAIN(TestRobustness)
#include "test_robustness.moc"

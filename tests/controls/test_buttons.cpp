// The two-state button and its exclusive group; the rounded button's outline and hover image.
#include "controls/gifbuttonex.h"
#include "controls/spbtn2.h"

#include <QBuffer>
#include <QMovie>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Tests TSpBtn2, a button that toggles between down and up with its own caption and picture for
// each state, and TGIFButtonEx, which masks itself to a rounded outline and swaps its picture
// while the mouse is over it. Each test builds its buttons inside a local window, drives them with
// clicks, setters or events sent directly, and then checks the down state, the caption, the icon
// pixels, the mask or the painted image.
class TestButtons : public QObject
{
    Q_OBJECT

private slots:
    void connectButtonToggles()
    {
        QWidget window;
        auto *connectButton = new TSpBtn2(&window);
        connectButton->SetOnStr(QStringLiteral("接続"));
        connectButton->SetOffStr(QStringLiteral("非接続"));
        // A new button is up and shows its off caption.
        QCOMPARE(connectButton->text(), QStringLiteral("非接続"));
        QSignalSpy clicked(connectButton, &QAbstractButton::clicked);
        QString captionSeenByClick;
        // Records the caption while clicked is being handled, which shows that the state has
        // already flipped before the signal goes out.
        connect(connectButton, &QAbstractButton::clicked, connectButton,
                [&] { captionSeenByClick = connectButton->text(); });
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QVERIFY(connectButton->Down());
        QCOMPARE(connectButton->text(), QStringLiteral("接続"));
        QCOMPARE(captionSeenByClick, QStringLiteral("接続"));
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QVERIFY(!connectButton->Down());
        QCOMPARE(connectButton->text(), QStringLiteral("非接続"));
        QCOMPARE(clicked.count(), 2);
    }

    void exclusiveGroupMayBeAllUp()
    {
        QWidget window;
        auto *first = new TSpBtn2(&window);
        auto *second = new TSpBtn2(&window);
        auto *elsewhere = new TSpBtn2(&window);
        // Only elsewhere moves to group 2; first and second keep the same default group index.
        elsewhere->SetGroupIndex(2);
        for (TSpBtn2 *button : {first, second, elsewhere}) {
            button->SetOnStr(QStringLiteral("on"));
            button->SetOffStr(QStringLiteral("off"));
        }
        elsewhere->SetDown(true);
        first->SetDown(true);
        // Putting second down raises first, the other down button of its group, caption included,
        // but leaves elsewhere down.
        second->SetDown(true);
        QVERIFY(!first->Down());
        QCOMPARE(first->text(), QStringLiteral("off"));
        QVERIFY(second->Down());
        QVERIFY(elsewhere->Down());
        // Clicking the down button raises it, so an exclusive group may have no button down at
        // all.
        QTest::mouseClick(second, Qt::LeftButton);
        QVERIFY(!first->Down());
        QVERIFY(!second->Down());
    }

    void pictureFollowsStateOnlyWithChgImg()
    {
        QWidget window;
        auto *button = new TSpBtn2(&window);
        QPixmap on(16, 16);
        on.fill(Qt::green);
        QPixmap off(16, 16);
        off.fill(Qt::red);
        const QIcon fixed(off);
        button->setIcon(fixed);
        button->SetOnBm(QIcon(on));
        button->SetOffBm(QIcon(off));
        button->SetDown(true);
        // Without SetChgImg, a state change leaves the icon set by setIcon in place.
        QCOMPARE(button->icon().cacheKey(), fixed.cacheKey());
        // Turning SetChgImg on applies the picture for the current down state at once.
        button->SetChgImg(true);
        QCOMPARE(button->icon().pixmap(16).toImage().pixelColor(4, 4), QColor(Qt::green));
        button->SetDown(false);
        QCOMPARE(button->icon().pixmap(16).toImage().pixelColor(4, 4), QColor(Qt::red));
    }

    void roundedOutlineFollowsSize()
    {
        QWidget window;
        auto *button = new TGIFButtonEx(&window);
        button->setText(QStringLiteral("コピー開始"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        button->resize(100, 30);
        QVERIFY(!button->mask().isEmpty());
        // The mask cuts off the corners and is rebuilt on each resize; (159, 39) is the
        // bottom-right corner at 160 by 40.
        QVERIFY(!button->mask().contains(QPoint(0, 0)));
        QVERIFY(button->mask().contains(QPoint(50, 15)));
        button->resize(160, 40);
        QVERIFY(button->mask().contains(QPoint(150, 20)));
        QVERIFY(!button->mask().contains(QPoint(159, 39)));
        button->SetButtonStyle(bsNormal);
        // bsNormal removes the mask altogether.
        QVERIFY(button->mask().isEmpty());
    }

    void hoverSwitchesImage()
    {
        QTemporaryDir dir;
        const QString outside = dir.filePath(QStringLiteral("outside.png"));
        const QString over = dir.filePath(QStringLiteral("over.png"));
        QImage image(12, 12, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(outside));
        image.fill(Qt::yellow);
        QVERIFY(image.save(over));

        QWidget window;
        auto *button = new TGIFButtonEx(&window);
        button->setText(QStringLiteral("比較"));
        button->SetGlyph(outside);
        button->SetGlyphMouseOver(over);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy entered(button, &TGIFButtonEx::OnMouseEnter);
        QSignalSpy left(button, &TGIFButtonEx::OnMouseExit);
        // Enter and leave events are sent straight to the button, so no real pointer is needed.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(button, &enter);
        QVERIFY(button->MouseOver());
        QCOMPARE(entered.count(), 1);
        const QImage inside = button->grab().toImage();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        QVERIFY(!button->MouseOver());
        QCOMPARE(left.count(), 1);
        const QImage outsideShot = button->grab().toImage();
        // Counts pixels of exactly one colour, which is enough because each glyph is a single
        // solid colour.
        const auto countColour = [](const QImage &shot, QColor colour) {
            int n = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    n += shot.pixelColor(x, y) == colour;
            return n;
        };
        // While the mouse is over, only the over glyph is painted; after leaving, only the outside
        // glyph.
        QVERIFY(countColour(inside, Qt::yellow) > 0);
        QCOMPARE(countColour(inside, Qt::blue), 0);
        QVERIFY(countColour(outsideShot, Qt::blue) > 0);
        QCOMPARE(countColour(outsideShot, Qt::yellow), 0);
    }
};

QTEST_MAIN(TestButtons)
#include "test_buttons.moc"

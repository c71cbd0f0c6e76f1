#include "browser/appicons.h"

#include <QPainter>
#include <QPainterPath>

QPixmap AppIconPixmap(int ArgNo, int ArgSize)
{
    const int n = ArgNo >= 0 && ArgNo < AppIconCount ? ArgNo : 0;
    const qreal s = ArgSize;
    QPixmap pixmap(ArgSize, ArgSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // Nine hues, each in a dark and a light shade: 18 distinct sheets.
    const QColor base = QColor::fromHsv((n % 9) * 40, 170, n < 9 ? 190 : 240);
    QRectF sheet(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    p.setPen(QPen(base.darker(160), s / 24));
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, s * 0.1, s * 0.1);

    // Header band and grid lines of the table.
    QPainterPath clip;
    clip.addRoundedRect(sheet, s * 0.1, s * 0.1);
    p.setClipPath(clip);
    p.fillRect(QRectF(sheet.left(), sheet.top(), sheet.width(), sheet.height() * 0.26), base);
    p.setPen(QPen(base.darker(130), s / 40));
    for (int row = 1; row < 4; ++row) {
        const qreal y = sheet.top() + sheet.height() * (0.26 + row * 0.185);
        p.drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
    }
    for (int col = 1; col < 3; ++col) {
        const qreal x = sheet.left() + sheet.width() * col / 3.0;
        p.drawLine(QPointF(x, sheet.top() + sheet.height() * 0.26), QPointF(x, sheet.bottom()));
    }
    p.setClipping(false);

    // A mark in one cell, placed by the number, so shapes differ as well as colours.
    const int cell = n % 9;
    const QRectF mark(sheet.left() + sheet.width() * (cell % 3) / 3.0 + s * 0.04,
                      sheet.top() + sheet.height() * (0.26 + (cell / 3) * 0.245) + s * 0.03, s * 0.2, s * 0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(base.darker(140));
    if (n < 9)
        p.drawEllipse(mark);
    else
        p.drawRect(mark);
    return pixmap;
}

QIcon AppIcon(int ArgNo)
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(AppIconPixmap(ArgNo, size));
    return icon;
}

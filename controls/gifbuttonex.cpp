/*
 * Implements a push button that draws itself: a still picture or animated glyphs, a flat, framed
 * or rounded face, and separate up and down face colours. Glyph movies load through LoadMovie.
 * SwitchGlyph, called on enter, leave, show and glyph change, keeps only the movie for the current
 * hover state running, and hideEvent stops both. CurrentImage picks what is drawn. sizeHint and
 * paintEvent both lay the image and caption along the axis that Layout chooses. ApplyRegion clips
 * the widget to a rounded shape for rounded styles.
 */
#include "controls/gifbuttonex.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

TGIFButtonEx::TGIFButtonEx(QWidget *parent)
    : QPushButton(parent)
{
    // Both faces start as the palette's button colour, so pressed and released look alike until
    // they are set.
    ColorU = ColorD = palette().color(QPalette::Button);
    setAttribute(Qt::WA_Hover);
}

void TGIFButtonEx::SetButtonStyle(TplButtonStyle ArgStyle)
{
    FButtonStyle = ArgStyle;
    ApplyRegion();
    update();
}

void TGIFButtonEx::SetRoundDiameter(int ArgDiameter)
{
    // Negative diameters become 0, which ApplyRegion treats as not rounded.
    FRoundDiameter = qMax(0, ArgDiameter);
    ApplyRegion();
    update();
}

void TGIFButtonEx::SetPicture(const QPixmap &ArgPicture)
{
    FPicture = ArgPicture;
    // A picture without alpha takes its bottom-left pixel's colour as transparent; for a 16x16
    // picture that is pixel (0,15).
    if (PicTransparent && !FPicture.isNull() && !FPicture.hasAlphaChannel()) {
        const QImage image = FPicture.toImage();
        FPicture.setMask(FPicture.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
    }
    updateGeometry();
    update();
}

QMovie *TGIFButtonEx::LoadMovie(const QString &ArgFileName, QMovie *ArgOld)
{
    // The old movie is deleted first, so an empty name removes the glyph and leaves the pointer
    // null.
    delete ArgOld;
    if (ArgFileName.isEmpty())
        return nullptr;
    auto *movie = new QMovie(ArgFileName, QByteArray(), this);
    movie->setCacheMode(QMovie::CacheAll);
    connect(movie, &QMovie::frameChanged, this, [this] { update(); });
    // Making frame 0 current gives currentPixmap an image before the movie ever starts.
    movie->jumpToFrame(0);
    return movie;
}

void TGIFButtonEx::SetGlyph(const QString &ArgFileName)
{
    FGlyph = LoadMovie(ArgFileName, FGlyph);
    SwitchGlyph(FMouseOver);
    updateGeometry();
}

void TGIFButtonEx::SetGlyphMouseOver(const QString &ArgFileName)
{
    FGlyphMouseOver = LoadMovie(ArgFileName, FGlyphMouseOver);
    SwitchGlyph(FMouseOver);
}

// One animation runs at a time: the one for where the mouse is.
void TGIFButtonEx::SwitchGlyph(bool ArgOver)
{
    FMouseOver = ArgOver;
    // The hover glyph is used only while the mouse is over the button and one is loaded. Otherwise
    // the normal glyph is used.
    QMovie *shown = ArgOver && FGlyphMouseOver ? FGlyphMouseOver : FGlyph;
    for (QMovie *movie : {FGlyph, FGlyphMouseOver}) {
        if (movie && movie != shown)
            movie->stop();
    }
    // Single-frame images are not started. A hidden button does not animate until showEvent calls
    // this again.
    if (shown && isVisible() && shown->frameCount() != 1)
        shown->start();
    update();
}

QPixmap TGIFButtonEx::CurrentImage() const
{
    // A still picture takes precedence over both glyphs.
    if (!FPicture.isNull())
        return FPicture;
    const QMovie *movie = FMouseOver && FGlyphMouseOver ? FGlyphMouseOver : FGlyph;
    return movie ? movie->currentPixmap() : QPixmap();
}

void TGIFButtonEx::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    emit OnMouseEnter();
    SwitchGlyph(true);
}

void TGIFButtonEx::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    emit OnMouseExit();
    SwitchGlyph(false);
}

void TGIFButtonEx::hideEvent(QHideEvent *event)
{
    QPushButton::hideEvent(event);
    for (QMovie *movie : {FGlyph, FGlyphMouseOver}) {
        if (movie)
            movie->stop();
    }
}

void TGIFButtonEx::showEvent(QShowEvent *event)
{
    QPushButton::showEvent(event);
    SwitchGlyph(FMouseOver);
}

// A double-click counts as a second press.
void TGIFButtonEx::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second click presses the button again instead of being taken as a double-click.
    mousePressEvent(event);
}

void TGIFButtonEx::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    ApplyRegion();
}

void TGIFButtonEx::ApplyRegion()
{
    if (!Rounded() || FRoundDiameter <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    // The corner radius is half the diameter: a diameter of 10 gives radius 5.
    path.addRoundedRect(QRectF(rect()), FRoundDiameter / 2.0, FRoundDiameter / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

QSize TGIFButtonEx::sizeHint() const
{
    const QSize text = fontMetrics().size(0, this->text());
    const QSize picture = CurrentImage().deviceIndependentSize().toSize();
    const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
    // The gap applies only when both picture and text exist. A negative Spacing counts as 0 here.
    const int gap = picture.isEmpty() || text.isEmpty() ? 0 : qMax(Spacing, 0);
    QSize size = horizontal ? QSize(picture.width() + gap + text.width(), qMax(picture.height(), text.height()))
                            : QSize(qMax(picture.width(), text.width()), picture.height() + gap + text.height());
    // Fixed padding is added. With glyph left, a 16x16 picture, 40x14 text and Spacing 4, the
    // result is 60x16 plus 24x12, or 84x28.
    return size + QSize(24, 12);
}

void TGIFButtonEx::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, Rounded());
    const bool pressed = isDown();
    const bool framed = FButtonStyle != bsFlatNoFrame && FButtonStyle != bsRoundRectNoFrame;
    // Content keeps clear of half the diameter on rounded faces, otherwise 1 pixel.
    const int inset = Rounded() ? qMax(1, FRoundDiameter / 2) : 1;
    const qreal radius = FRoundDiameter / 2.0;
    QRect area = rect();
    const auto outline = [&](const QRect &r, const QColor &pen, const QBrush &brush) {
        painter.setPen(pen);
        painter.setBrush(brush);
        const QRectF shape = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
        if (Rounded())
            painter.drawRoundedRect(shape, radius, radius);
        else
            painter.drawRect(shape);
    };

    // Focus or default status draws a highlight ring and shrinks the face by 1 pixel on each side.
    if (hasFocus() || isDefault()) {
        outline(area, palette().color(QPalette::Highlight), Qt::NoBrush);
        area.adjust(1, 1, -1, -1);
    }
    const QColor face = pressed ? ColorD : ColorU;
    // Rounded and non-normal styles draw their own face, which is frameless in the no-frame
    // styles. bsNormal uses the style's command panel tinted with the face colour.
    if (Rounded() || FButtonStyle != bsNormal) {
        outline(area, framed ? palette().color(pressed ? QPalette::Shadow : QPalette::Mid) : face, face);
    } else {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.rect = area;
        option.palette.setColor(QPalette::Button, face);
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    }
    QRect content = area.adjusted(inset, inset, -inset, -inset);
    // Pressed content shifts 1 pixel down and right.
    if (pressed)
        content.translate(1, 1);

    const QPixmap image = CurrentImage();
    const QSize picture = image.isNull() ? QSize() : image.deviceIndependentSize().toSize();
    const QString caption = text();
    const QSize captionSize = caption.isEmpty() ? QSize() : fontMetrics().size(0, caption);
    const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
    const int total = horizontal ? content.width() : content.height();
    const int pictureLength = horizontal ? picture.width() : picture.height();
    const int captionLength = horizontal ? captionSize.width() : captionSize.height();
    int margin = Margin;
    // Spacing is dropped when either the picture or the caption is missing.
    int spacing = picture.isEmpty() || caption.isEmpty() ? 0 : Spacing;
    // -1 means automatic. With total 100, picture 16 and caption 40, both automatic give
    // (100-16-40)/3 = 14 each. An automatic margin with spacing 4 gives (100-16-4-40)/2 = 20.
    if (margin == -1 && spacing == -1) {
        margin = spacing = (total - pictureLength - captionLength) / 3;
    } else if (margin == -1) {
        margin = (total - pictureLength - spacing - captionLength) / 2;
    } else if (spacing == -1) {
        spacing = (total - margin - pictureLength - captionLength) / 2;
    }
    int picturePos = margin;
    int captionPos = margin + pictureLength + spacing;
    // For glyph right or bottom, the picture is placed from the far end and the caption just
    // before it.
    if (Layout == blGlyphRight || Layout == blGlyphBottom) {
        picturePos = total - margin - pictureLength;
        captionPos = picturePos - spacing - captionLength;
    }
    QRect pictureRect;
    QRect captionRect;
    if (horizontal) {
        pictureRect = QRect(content.left() + picturePos, content.center().y() - picture.height() / 2,
                            picture.width(), picture.height());
        captionRect = QRect(content.left() + captionPos, content.top(), captionLength, content.height());
    } else {
        pictureRect = QRect(content.center().x() - picture.width() / 2, content.top() + picturePos,
                            picture.width(), picture.height());
        captionRect = QRect(content.left(), content.top() + captionPos, content.width(), captionLength);
    }
    if (!image.isNull())
        painter.drawPixmap(pictureRect.topLeft(), image);
    painter.setFont(font());
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(captionRect, Qt::AlignCenter, caption);
    } else {
        // Disabled text is embossed: first in the light colour offset by 1 pixel, then in the
        // disabled text colour.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(captionRect.translated(1, 1), Qt::AlignCenter, caption);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(captionRect, Qt::AlignCenter, caption);
    }
    // The focus rectangle is drawn only when the button both has focus and is the default.
    if (hasFocus() && isDefault()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

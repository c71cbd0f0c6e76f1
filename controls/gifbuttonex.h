#pragma once
// An owner-drawn push button with a rounded outline, its own up and down colours, and a picture or an
// animated image beside its caption that changes while the mouse is over it.
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

class QMovie;

enum TplButtonStyle { bsNormal, bsFlat, bsFlatNoFrame, bsRoundRect, bsRoundRectNoFrame };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TGIFButtonEx : public QPushButton
{
    Q_OBJECT

public:
    explicit TGIFButtonEx(QWidget *parent = nullptr);

    TplButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TplButtonStyle ArgStyle);
    int RoundDiameter() const { return FRoundDiameter; }
    void SetRoundDiameter(int ArgDiameter);
    QColor ColorU;
    QColor ColorD;
    // A fixed picture beside the caption; without an alpha channel, its bottom-left colour is clear.
    QPixmap Picture() const { return FPicture; }
    void SetPicture(const QPixmap &ArgPicture);
    bool PicTransparent = true;
    // Animated images (GIF) shown while the mouse is outside / over the button, when no picture is set.
    void SetGlyph(const QString &ArgFileName);
    void SetGlyphMouseOver(const QString &ArgFileName);
    QMovie *Glyph() const { return FGlyph; }
    QMovie *GlyphMouseOver() const { return FGlyphMouseOver; }
    bool MouseOver() const { return FMouseOver; }
    TButtonLayout Layout = blGlyphLeft;
    // -1: picture and caption centred together.
    int Margin = -1;
    int Spacing = 4;

    QSize sizeHint() const override;

signals:
    void OnMouseEnter();
    void OnMouseExit();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool Rounded() const { return FButtonStyle == bsRoundRect || FButtonStyle == bsRoundRectNoFrame; }
    QMovie *LoadMovie(const QString &ArgFileName, QMovie *ArgOld);
    void SwitchGlyph(bool ArgOver);
    QPixmap CurrentImage() const;
    void ApplyRegion();

    TplButtonStyle FButtonStyle = bsRoundRect;
    int FRoundDiameter = 7;
    QPixmap FPicture;
    QMovie *FGlyph = nullptr;
    QMovie *FGlyphMouseOver = nullptr;
    bool FMouseOver = false;
};

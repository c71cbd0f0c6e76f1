#pragma once
// A two-state speed button whose caption and picture follow its state ("接続" down, "非接続" up).
// Buttons of one parent with the same group index form an exclusive group that may be all up.
#include <QIcon>
#include <QToolButton>

class TSpBtn2 : public QToolButton
{
    Q_OBJECT

public:
    explicit TSpBtn2(QWidget *parent = nullptr);

    QString OnStr() const { return FOnStr; }
    void SetOnStr(const QString &ArgText);
    QString OffStr() const { return FOffStr; }
    void SetOffStr(const QString &ArgText);
    QIcon OnBm() const { return FOnBm; }
    void SetOnBm(const QIcon &ArgPicture);
    QIcon OffBm() const { return FOffBm; }
    void SetOffBm(const QIcon &ArgPicture);
    // Switch the picture together with the caption.
    bool ChgImg() const { return FChgImg; }
    void SetChgImg(bool ArgOn);
    // 0: not part of a group.
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int ArgIndex) { FGroupIndex = ArgIndex; }
    bool Down() const { return isChecked(); }
    void SetDown(bool ArgDown) { setChecked(ArgDown); }

    // Caption (and with ChgImg the picture) after the state.
    void UpdateCaption();

private:
    void StateChanged(bool ArgDown);

    QString FOnStr;
    QString FOffStr;
    QIcon FOnBm;
    QIcon FOffBm;
    bool FChgImg = false;
    int FGroupIndex = 1;
};

/*
 * Declares a fill panel with two tool buttons that remembers one picture path. A host creates it
 * with just a parent and then supplies the UI parameters, system config, button group and fill
 * style through setters; the three pointers start null and are held as bare pointers.
 */
#pragma once

#include <QString>
#include <QWidget>

class QButtonGroup;
class QToolButton;
class TkbNowSystemConfig;
struct CUIParameter;

// The fill bar's picture module: the picture button pours the picture
// chosen last (asking for one the first time), More always asks.
class CPictureFill : public QWidget
{
    Q_OBJECT
public:
    explicit CPictureFill(QWidget *parent = nullptr);

    void setUIParameter(CUIParameter *p) { uiParam = p; }
    void setNowFillStyle(int target) { nowFillStyle = target; }
    void setNowSystemConfig(TkbNowSystemConfig *c) { nowSystemConfig = c; }
    void setExclusiveButton(QButtonGroup *group);
    void toSortCtrl(int o, int x, int y);
    void fillPicture(const QString &path);
    void createIcon(const QString &path);

    // The path is default-constructed, so this returns an empty string until a picture path has
    // been stored.
    QString lastPicture() const { return lastPicturePath; }
    QToolButton *pictureButton() const { return pictureBtn; }
    QToolButton *moreButton() const { return picutreBtnMore; }

private:
    void onPictureClicked();
    void choosePicture();

    QToolButton *pictureBtn = nullptr;
    QToolButton *picutreBtnMore = nullptr;
    QString lastPicturePath;
    int nowFillStyle = 0;
    int orientation = 0;
    int moduleLength = 88;
    int moduleThickness = 48;
    TkbNowSystemConfig *nowSystemConfig = nullptr;
    QButtonGroup *exclusiveGroup = nullptr;
    CUIParameter *uiParam = nullptr;
};

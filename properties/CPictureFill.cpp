#include "properties/CPictureFill.h"

#include "document/CFillAttributeClass.h"
#include "properties/FillCommon.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QImageReader>
#include <QToolButton>

static QToolButton *makeButton(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCursor(Qt::PointingHandCursor);
    b->setMouseTracking(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoFillBackground(false);
    b->setStyleSheet(FillCommon::moreButtonStyle());
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setAutoRaise(true);
    return b;
}

CPictureFill::CPictureFill(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CPictureFill"));
    setCursor(Qt::ArrowCursor);
    pictureBtn = makeButton(this, "pictureBtn");
    pictureBtn->setGeometry(1, 2, 61, 41);
    pictureBtn->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/PicFillBack.png")));
    pictureBtn->setIconSize(QSize(60, 40));
    picutreBtnMore = makeButton(this, "picutreBtnMore");
    picutreBtnMore->setGeometry(60, 2, 16, 44);
    picutreBtnMore->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/V02.png")));
    picutreBtnMore->setIconSize(QSize(20, 38));
    connect(pictureBtn, &QToolButton::clicked, this, &CPictureFill::onPictureClicked);
    connect(picutreBtnMore, &QToolButton::clicked, this, &CPictureFill::choosePicture);
}

void CPictureFill::setExclusiveButton(QButtonGroup *group)
{
    exclusiveGroup = group;
    if (!group)
        return;
    for (QToolButton *b : findChildren<QToolButton *>())
        group->addButton(b);
}

void CPictureFill::toSortCtrl(int o, int x, int y)
{
    orientation = o;
    if (o == 0) {
        setGeometry(x, y, moduleLength, moduleThickness);
        pictureBtn->setGeometry(0, 2, 61, 41);
        picutreBtnMore->setGeometry(pictureBtn->x() + pictureBtn->width(), 2, 16, 44);
        picutreBtnMore->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/V02.png")));
        picutreBtnMore->setIconSize(QSize(16, 44));
    } else {
        setGeometry(x, y, moduleThickness, moduleLength);
        pictureBtn->setGeometry(2, 0, 41, 61);
        picutreBtnMore->setGeometry(2, pictureBtn->y() + pictureBtn->height(), 44, 16);
        picutreBtnMore->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/H02.png")));
        picutreBtnMore->setIconSize(QSize(44, 16));
    }
}

void CPictureFill::fillPicture(const QString &path)
{
    CFillAttributeClass *fill = FillCommon::targetFill(nowSystemConfig, nowFillStyle);
    if (!fill)
        return;
    fill->setFillStyle(3);
    fill->setPicFillAttri(path);
    FillCommon::commitFill(nowFillStyle, fill);
}

void CPictureFill::createIcon(const QString &path)
{
    pictureBtn->setIconSize(pictureBtn->size());
    pictureBtn->setIcon(QIcon(path));
}

static bool readablePicture(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && QImageReader(path).canRead();
}

void CPictureFill::onPictureClicked()
{
    // A remembered picture that has gone since would pour an empty fill:
    // ask for a new one instead.
    if (!lastPicturePath.isEmpty() && readablePicture(lastPicturePath)) {
        fillPicture(lastPicturePath);
        return;
    }
    choosePicture();
}

void CPictureFill::choosePicture()
{
    const QString name = FillCommon::runOpenPicture();
    if (name.isEmpty() || !readablePicture(name))
        return;
    lastPicturePath = name;
    createIcon(name);
    fillPicture(name);
}

#include "properties/CPictureFill.h"

#include "document/CFillAttributeClass.h"
#include "document/PictureReader.h"
#include "engine/commands/CInsertMenuCallBack.h"
#include "properties/FillCommon.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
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

// The picture file through the program's picture reader, decoded at no more
// than `most`; null when refused, the reason in `status`. A picture the fill
// itself would refuse whole is refused here already.
static QImage readPicture(const QString &path, const QSize &most, PictureReader::Status *status)
{
    return PictureReader::decodeFileScaled(
        path,
        [&most](const PictureReader::Info &whole) -> std::optional<QSize> {
            if (whole.status != PictureReader::Status::Ok)
                return std::nullopt;
            return most;
        },
        status);
}

void CPictureFill::createIcon(const QString &path)
{
    PictureReader::Status status = PictureReader::Status::Ok;
    const QImage icon = readPicture(path, pictureBtn->size(), &status);
    pictureBtn->setIconSize(pictureBtn->size());
    pictureBtn->setIcon(QIcon(QPixmap::fromImage(icon)));
}

void CPictureFill::onPictureClicked()
{
    // A remembered picture that has gone since would pour an empty fill:
    // ask for a new one instead.
    PictureReader::Kind kind = PictureReader::Kind::None;
    QByteArray bytes;
    if (!lastPicturePath.isEmpty() && PictureReader::readFile(lastPicturePath, &kind, &bytes) == PictureReader::Status::Ok
        && PictureReader::inspect(bytes, kind).status == PictureReader::Status::Ok) {
        fillPicture(lastPicturePath);
        return;
    }
    choosePicture();
}

void CPictureFill::choosePicture()
{
    const QString name = FillCommon::runOpenPicture();
    if (name.isEmpty())
        return;
    PictureReader::Status status = PictureReader::Status::Ok;
    const QImage icon = readPicture(name, pictureBtn->size(), &status);
    if (icon.isNull()) {
        CInsertMenuCallBack::showPictureRefused(name, status);
        return;
    }
    lastPicturePath = name;
    pictureBtn->setIconSize(pictureBtn->size());
    pictureBtn->setIcon(QIcon(QPixmap::fromImage(icon)));
    fillPicture(name);
}

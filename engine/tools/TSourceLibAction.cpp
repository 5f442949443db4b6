#include "engine/tools/TSourceLibAction.h"

#include "document/CCommonUse.h"
#include "document/CFileOpen.h"
#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/OrnamentationFigure.h"
#include "document/Photograph.h"
#include "document/Symbol.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "engine/commands/CInsertMenuCallBack.h"
#include "instruments/Animation.h"
#include "instruments/MediaPlay.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

TSourceLibAction::TSourceLibAction()
{
    m_bMouseDown = false;
}

void TSourceLibAction::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    toHideSecFrm(0);
    m_bMouseDown = true;
    InsertSourceLib(float(event->position().x()), float(event->position().y()));
}

void TSourceLibAction::mouseReleaseEvent(QMouseEvent *)
{
    m_bMouseDown = false;
}

void TSourceLibAction::enterEvent(QEvent *)
{
    SetMouseTracking(false);
    setMouseCursor();
    toSetCanShowPopupMenu(false);
}

void TSourceLibAction::setMouseCursor()
{
    SetMyCursor(18, 1);
}

void TSourceLibAction::InsertSourceLib(float x, float y)
{
    m_x = x;
    m_y = y;
    m_path = m_config ? m_config->resourceFilePath : QString();
    if (!m_allFigures || !QFile::exists(m_path)) {
        ChangeToSelMode();
        return;
    }
    const QString ext = CCommonUse::getFileExt(m_path);
    static const QStringList pictures = {QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("jpg"),
                                         QStringLiteral("jpeg"), QStringLiteral("wmf"), QStringLiteral("emf")};
    static const QStringList media = {QStringLiteral("avi"), QStringLiteral("mpg"), QStringLiteral("mov"),
                                      QStringLiteral("mpeg"), QStringLiteral("dat"), QStringLiteral("mp3"),
                                      QStringLiteral("wav")};
    if (pictures.contains(ext))
        toInsertPic();
    else if (ext == QLatin1String("gif"))
        toInsertGif();
    else if (ext == QLatin1String("swf"))
        toInsertMedia(new FlashPlay(m_path, 0, 0));
    else if (ext == QLatin1String("edf"))
        toInsertEdf();
    else if (media.contains(ext))
        toInsertMedia(new AudioVideoPlay(m_path, 0, 0));
    else if (ext == QLatin1String("cdf")) {
        if (gServiceManager)
            gServiceManager->toOpenTemplate();
        ChangeToSelMode();
    }
    // Anything else stays with the tool.
}

void TSourceLibAction::placeContainer(FigureContainer *container, bool draw)
{
    m_nowContainer = container;
    m_allFigures->append(container);
    if (draw && m_showImage) {
        QPainter painter(m_showImage);
        container->toDraw(&painter, false, nullptr);
    }
    if (getCanAddPlayWorkList() && m_playWorkList)
        m_playWorkList->append(new CWorkCreate(container));
    toPageView(0);
    RePaintRegion1(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
    ChangeToSelMode();
    addOneUnDo();
}

void TSourceLibAction::toInsertPic()
{
    // Read as Insert Picture reads it, off the board's thread.
    PictureReader::Status status = PictureReader::Status::Unreadable;
    Photograph *photo = CInsertMenuCallBack::importPhotograph(m_path, float(m_x), float(m_y), &status);
    if (!photo) {
        CInsertMenuCallBack::showPictureRefused(
            m_path, status == PictureReader::Status::Ok ? PictureReader::Status::Unreadable : status);
        ChangeToSelMode();
        return;
    }
    auto *c = new FigureContainer(photo);
    c->setRect();
    c->toSetWindowMode(m_config && m_config->windowMode);
    placeContainer(c, true);
}

void TSourceLibAction::toInsertGif()
{
    PictureReader::Status status = PictureReader::Status::Unreadable;
    const int frames = CInsertMenuCallBack::pictureFrames(m_path, &status);
    if (frames == 1) {
        toInsertPic();
        return;
    }
    auto *a = new Animation(m_path, float(m_x), float(m_y));
    if (status != PictureReader::Status::Ok || a->pictureStatus() != PictureReader::Status::Ok) {
        delete a;
        CInsertMenuCallBack::showPictureRefused(
            m_path, status == PictureReader::Status::Ok ? PictureReader::Status::Unreadable : status);
        ChangeToSelMode();
        return;
    }
    a->setRect();
    placeContainer(a, false);
}

void TSourceLibAction::toInsertMedia(FigureContainer *media)
{
    media->setRect();
    media->toMove(float(m_x), float(m_y));
    media->toSetWindowMode(m_config && m_config->windowMode);
    placeContainer(media, true);
}

void TSourceLibAction::toInsertEdf()
{
    CFileOpen reader;
    FigureContainer *c = reader.OpenEdfFile(m_path);
    if (!c)
        return;
    c->toSetWindowMode(m_config && m_config->windowMode);
    if (c->isFlash() || c->isAudioVideo()) {
        static_cast<MediaPlay *>(c)->ReInit();
    } else {
        if (c->isAnimation())
            static_cast<Animation *>(c)->setVisible(true);
        const QPointF centre = c->getCenterPoint();
        c->toMove(float(m_x - centre.x()), float(m_y - centre.y()));
    }
    placeContainer(c, true);
}

// --- symbols

TCharAction::TCharAction()
{
    m_bMouseDown = false;
    m_drawing = false;
    toInit();
}

void TCharAction::enterEvent(QEvent *)
{
    SetMouseTracking(false);
    toSetCanShowPopupMenu(false);
}

void TCharAction::setMouseCursor()
{
    SetMyCursor(18, 1);
}

void TCharAction::toDraw(QPainter *painter)
{
    if (m_drawing && m_nowContainer)
        m_nowContainer->toDraw(painter, false, nullptr);
}

void TCharAction::InsertCharSourceLib(float x, float y)
{
    if (!m_config || !m_allFigures)
        return;
    const QColor colour = getPenColor(m_config->symbolColor1, m_config->windowMode, OSInfo::isLinux());
    auto *c = new FigureContainer(new Symbol(m_config->symbolText, colour, m_config->symbolColor2,
                                             m_config->symbolFont, x, y));
    m_nowContainer = c;
    c->setRect();
    m_allFigures->append(c);
    if (m_showImage) {
        QPainter painter(m_showImage);
        c->toDraw(&painter, false, nullptr);
    }
    RePaintRegion0(0, 0, getPaintBoxWidth(), getPaintBoxHeight());
    toPageView(0);
    ChangeToSelMode();
}

void TCharAction::mousePressEvent(QMouseEvent *event)
{
    if (!m_config || !m_allFigures)
        return;
    m_bMouseDown = true;
    toHideSecFrm(0);
    const int kind = m_config->lastDrawKind;
    if (kind == 8 || kind == 9) {
        BaseFigure *figure = kind == 8
            ? static_cast<BaseFigure *>(new OrnamentationLine(m_config->symbolText, m_config->symbolColor1,
                                                              m_config->symbolFont))
            : new OrnamentationRectangle(m_config->symbolText, m_config->symbolColor1, m_config->symbolFont);
        m_nowContainer = new FigureContainer(figure);
        if (m_showImage) {
            QPainter painter(m_showImage);
            m_nowContainer->toDraw_MouseDown(&painter, event->position());
        }
        m_allFigures->append(m_nowContainer);
        m_drawing = true;
        return;
    }
    InsertCharSourceLib(float(event->position().x()), float(event->position().y()));
}

void TCharAction::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_drawing || !m_bMouseDown || !m_nowContainer || !m_showImage || !m_config)
        return;
    const int kind = m_config->lastDrawKind;
    if (kind != 8 && kind != 9)
        return;
    QRectF r;
    {
        QPainter painter(m_showImage);
        m_nowContainer->toDraw_MouseMove(&painter, event->position(), nullptr);
        r = m_nowContainer->getDrawRegion();
    }
    RePaintRegion2(int(r.x()), int(r.y()), int(r.width()), int(r.height()));
}

void TCharAction::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_bMouseDown)
        return;
    m_bMouseDown = false;
    const bool ornament = m_drawing;
    m_drawing = false;
    if (ornament && m_nowContainer && m_showImage) {
        QPainter painter(m_showImage);
        m_nowContainer->toDraw_MouseUp(&painter, event->position());
        m_nowContainer->setRect();
        m_nowContainer->toDraw(&painter, true, nullptr);
        if (getCanAddPlayWorkList() && m_playWorkList)
            m_playWorkList->append(new CWorkCreate(m_nowContainer));
    }
    addOneUnDo();
    toPageView(0);
}

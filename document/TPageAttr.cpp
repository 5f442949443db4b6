#include "document/TPageAttr.h"

#include "document/BaseFigure.h"
#include "document/CBasicWork.h"
#include "document/CCommonUse.h"
#include "document/CFillAttributeClass.h"
#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/PageEdit.h"
#include "document/PageFigures.h"
#include "document/Pencil.h"
#include "document/StrokeRaster.h"
#include "document/DocStream.h"
#include "document/FillCost.h"
#include "document/FillFigure.h"
#include "document/PictureReader.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace {

const char *const kZoomLabels[7] = {"25%", "50%", "75%", "100%", "150%", "200%", "300%"};

QRect defaultScreenGeometry()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1400, 900);
}

// Deletes a list the page owns together with everything in it.
template <typename T>
void deleteOwnedList(QList<T *> *&list)
{
    if constexpr (std::is_same_v<T, FigureContainer>)
        PageEdit::listGone(list);
    if (list)
        qDeleteAll(*list);
    delete list;
    list = nullptr;
}

} // namespace

TPageAttr::TPageAttr(QColor colour)
{
    init(colour, false);
}

TPageAttr::TPageAttr(QColor colour, QString picturePath)
{
    init(colour, true);
    if (!picturePath.isEmpty() && QFile::exists(picturePath)) {
        fillAttri->setPicFillAttri(picturePath);
        takeBackgroundFromFill();
        if (imageBKBmp) {
            bkPosX = (CCommonUse::getScreenWidth() - fillAttri->pictureSize().width()) / 2;
            bkPosY = (CCommonUse::getScreenHeight() - fillAttri->pictureSize().height()) / 2;
        }
    }
}

void TPageAttr::init(QColor colour, bool pageFill)
{
    fcList = new QList<FigureContainer *>();
    labelFCList = new QList<FigureContainer *>();
    playBackLabelFCList = new QList<FigureContainer *>();
    playAnmtLabelFCList = new QList<FigureContainer *>();
    playWorkList = new QList<CBasicWork *>();
    fillAttri = new CFillAttributeClass(pageFill);
    fillAttri->setFillStyle(1);
    fillAttri->setColorFillColor(colour);
    imageBKBmp = false;
    pageName = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TPageAttr::~TPageAttr()
{
    FreeAllFCList();
    FreeLabelFCList();
    FreePlayBackLabelFCList();
    FreePlayAnmtLabelFCList();
    FreePlayBackWorkList();
    delete fillAttri;
    fillAttri = nullptr;
    imageBKBmp = false;
}

QImage *TPageAttr::getImageBKBmp()
{
    return imageBKBmp && fillAttri ? fillAttri->getPicFillImage() : nullptr;
}

void TPageAttr::takeBackgroundFromFill()
{
    imageBKBmp = fillAttri && fillAttri->hasPicture();
}

void TPageAttr::freeContainers(QList<FigureContainer *> *list)
{
    if (!list)
        return;
    PageEdit::aboutToChange(list);
    qDeleteAll(*list);
    list->clear();
}

void TPageAttr::FreeAllFCList()
{
    deleteOwnedList(fcList);
}

void TPageAttr::FreeLabelFCList()
{
    deleteOwnedList(labelFCList);
}

void TPageAttr::FreePlayBackLabelFCList()
{
    deleteOwnedList(playBackLabelFCList);
}

void TPageAttr::FreePlayAnmtLabelFCList()
{
    deleteOwnedList(playAnmtLabelFCList);
}

void TPageAttr::FreePlayBackWorkList()
{
    deleteOwnedList(playWorkList);
}

void TPageAttr::copyContent(TPageAttr *source)
{
    delete fillAttri;
    fillAttri = source->fillAttri ? source->fillAttri->Clone() : new CFillAttributeClass(false);
    zoomScale = source->zoomScale;
    reservedFloat = source->reservedFloat;
    pageName = source->pageName;
    originOffsetX = source->originOffsetX;
    originOffsetY = source->originOffsetY;
    pageOffsetX = source->pageOffsetX;
    pageOffsetY = source->pageOffsetY;
    labelOffsetX = source->labelOffsetX;
    labelOffsetY = source->labelOffsetY;
    for (FigureContainer *fc : *source->fcList)
        fcList->append(fc->Clone());
    for (FigureContainer *fc : *source->labelFCList)
        labelFCList->append(fc->Clone());
    for (CBasicWork *work : *source->playWorkList)
        playWorkList->append(work->Clone());
    bkPosX = source->bkPosX;
    bkPosY = source->bkPosY;
    if (source->imageBKBmp)
        takeBackgroundFromFill();
    else
        imageBKBmp = false;
}

TPageAttr *TPageAttr::Clone()
{
    TPageAttr *copy = new TPageAttr(Qt::white);
    copy->copyContent(this);
    return copy;
}

void TPageAttr::CopyFrom(TPageAttr *source)
{
    if (!source || source == this)
        return;
    freeContainers(fcList);
    freeContainers(labelFCList);
    qDeleteAll(*playWorkList);
    playWorkList->clear();
    copyContent(source);
}

// ---------------------------------------------------------------- zoom

bool TPageAttr::getCanZoomIn() const
{
    return zoomScale < 8.0f;
}

bool TPageAttr::getCanZoomOut() const
{
    return zoomScale > 0.125f;
}

void TPageAttr::moveNonLabelTools(float dx, float dy)
{
    if (dx != 0 || dy != 0)
        PageEdit::aboutToChange(fcList);
    stepObjects({PageEdit::PageStep::Move, PageEdit::PageStep::NotLabelTools, dx, dy});
}

void TPageAttr::takeStep(FigureContainer *fc, const PageEdit::PageStep &step)
{
    using Step = PageEdit::PageStep;
    if (step.which != Step::All && fc->isLabelTool() != (step.which == Step::LabelToolsOnly))
        return;
    switch (step.kind) {
    case Step::Move:
        fc->toMove(step.dx, step.dy);
        break;
    case Step::ZoomIn:
        ObjectZoomIn(fc);
        break;
    case Step::ZoomOut:
        ObjectZoomOut(fc);
        break;
    }
}

void TPageAttr::stepObjects(const PageEdit::PageStep &step)
{
    for (FigureContainer *fc : *fcList)
        takeStep(fc, step);
    PageEdit::stepped(fcList, step);
}

void TPageAttr::ObjectZoomIn(FigureContainer *fc)
{
    const QRectF r = fc->getMySizeRect1();
    const float a = fc->getAngle();
    fc->toRotate(-a);
    fc->toMove(float(r.x() / 2), float(r.y() / 2));
    fc->toExtend(float(r.width() / 2), float(r.height() / 2));
    fc->toRotate(a);
}

void TPageAttr::ObjectZoomOut(FigureContainer *fc)
{
    const QRectF r = fc->getMySizeRect1();
    const float a = fc->getAngle();
    fc->toRotate(-a);
    fc->toMove(float(-r.x() / 3), float(-r.y() / 3));
    fc->toExtend(float(-r.width() / 3), float(-r.height() / 3));
    fc->toRotate(a);
}

namespace {

// Zooming in takes every object half as far again from the zoom point and
// makes it half as large again; a page panned far at the smallest zoom and
// then zoomed all the way in would carry objects
// past the coordinates any lesson reader accepts, and the saved lesson would
// no longer open. The zoom stops short of that, with room to spare for the
// frame's handles and later moves.
bool zoomInStaysReadable(const QList<FigureContainer *> &list, QPointF p)
{
    const double limit = DocStream::MaxStoredReal / 2;
    auto within = [&](QPointF q) {
        const QPointF z = 1.5 * (q - p) + p;
        return std::fabs(z.x()) <= limit && std::fabs(z.y()) <= limit;
    };
    for (FigureContainer *fc : list) {
        if (fc->isLabelTool())
            continue;
        const QRectF r = fc->getOnDrawSizeRect().united(fc->getMySizeRect1().normalized());
        if (!within(r.topLeft()) || !within(r.bottomRight()) || !within(fc->getCenterPoint()))
            return false;
    }
    return true;
}

} // namespace

bool TPageAttr::ZoomInForPoint(QPointF p)
{
    if (zoomScale >= 8.0f)
        return false;
    if (!zoomInStaysReadable(*fcList, p))
        return false;
    PageEdit::aboutToChange(fcList);
    moveNonLabelTools(float(-p.x()), float(-p.y()));
    originOffsetX = float((double(originOffsetX) - p.x()) * 1.5 + p.x());
    originOffsetY = float((double(originOffsetY) - p.y()) * 1.5 + p.y());
    pageOffsetX = float(double(pageOffsetX) * 1.5);
    pageOffsetY = float(double(pageOffsetY) * 1.5);
    zoomScale *= 2.0f;
    stepObjects({PageEdit::PageStep::ZoomIn, PageEdit::PageStep::NotLabelTools});
    moveNonLabelTools(float(p.x()), float(p.y()));
    return zoomScale < 8.0f;
}

bool TPageAttr::ZoomOutForPoint(QPointF p)
{
    if (zoomScale <= 0.125f)
        return false;
    PageEdit::aboutToChange(fcList);
    moveNonLabelTools(float(-p.x()), float(-p.y()));
    originOffsetX = float((double(originOffsetX) - p.x()) * 2.0 / 3.0 + p.x());
    originOffsetY = float((double(originOffsetY) - p.y()) * 2.0 / 3.0 + p.y());
    pageOffsetX = float(double(pageOffsetX) * 2.0 / 3.0);
    pageOffsetY = float(double(pageOffsetY) * 2.0 / 3.0);
    zoomScale /= 2.0f;
    stepObjects({PageEdit::PageStep::ZoomOut, PageEdit::PageStep::NotLabelTools});
    moveNonLabelTools(float(p.x()), float(p.y()));
    return zoomScale > 0.125f;
}

void TPageAttr::ZoomScaleMultiple(float target)
{
    PageMoveLabelToolCenter();
    PageMove(-pageOffsetX, -pageOffsetY, true);
    // A target that is not a reachable power of two would never be met;
    // bound the walk by the number of zoom levels.
    for (int guard = 0; guard < 7 && target < zoomScale && getCanZoomOut(); ++guard) {
        PageMoveLabelToolCenter();
        ZoomOutForPoint(QPointF(originOffsetX, originOffsetY));
    }
    for (int guard = 0; guard < 7 && target > zoomScale && getCanZoomIn(); ++guard) {
        PageMoveLabelToolCenter();
        ZoomInForPoint(QPointF(originOffsetX, originOffsetY));
    }
    ObjectMoveRestore();
}

TPageAttr::ViewState TPageAttr::getViewState() const
{
    ViewState view;
    view.zoomScale = zoomScale;
    view.origin = QPointF(originOffsetX, originOffsetY);
    view.page = QPointF(pageOffsetX, pageOffsetY);
    view.label = QPointF(labelOffsetX, labelOffsetY);
    return view;
}

void TPageAttr::setViewState(const ViewState &view)
{
    // A zoom outside the reachable levels would make the zoom walks endless.
    if (!(view.zoomScale >= 0.125f && view.zoomScale <= 8.0f))
        return;
    zoomScale = view.zoomScale;
    originOffsetX = float(view.origin.x());
    originOffsetY = float(view.origin.y());
    pageOffsetX = float(view.page.x());
    pageOffsetY = float(view.page.y());
    labelOffsetX = float(view.label.x());
    labelOffsetY = float(view.label.y());
}

QString TPageAttr::getZoomScale() const
{
    double level = std::log2(double(zoomScale)) + 3.0;
    int index = int(std::lround(level));
    index = qBound(0, index, 6);
    return QString::fromLatin1(kZoomLabels[index]);
}

// ---------------------------------------------------------------- moving

void TPageAttr::PageMove(float dx, float dy, bool keepLabelTools)
{
    if (dx != 0 || dy != 0)
        PageEdit::aboutToChange(fcList);
    stepObjects({PageEdit::PageStep::Move,
                 keepLabelTools ? PageEdit::PageStep::NotLabelTools : PageEdit::PageStep::All, dx, dy});
    pageOffsetX += dx;
    pageOffsetY += dy;
    if (!keepLabelTools) {
        labelOffsetX += dx;
        labelOffsetY += dy;
    }
}

void TPageAttr::PageMoveCenter(bool keepLabelTools)
{
    PageMove(-pageOffsetX, -pageOffsetY, keepLabelTools);
}

void TPageAttr::PageMoveLabelToolCenter()
{
    stepObjects({PageEdit::PageStep::Move, PageEdit::PageStep::LabelToolsOnly, -labelOffsetX, -labelOffsetY});
    labelOffsetX = 0.0f;
    labelOffsetY = 0.0f;
}

void TPageAttr::ObjectMoveRestore()
{
    moveNonLabelTools(-originOffsetX, -originOffsetY);
    originOffsetX = 0.0f;
    originOffsetY = 0.0f;
}

void TPageAttr::ObjectMoveOrigin(QPointF p)
{
    moveNonLabelTools(float(-p.x()), float(-p.y()));
}

void TPageAttr::ObjectUnMoveOrigin(QPointF p)
{
    moveNonLabelTools(float(p.x()), float(p.y()));
}

// ---------------------------------------------------------------- background

void TPageAttr::toSetFillAttri(CFillAttributeClass *fill)
{
    if (!fill)
        return;
    CFillAttributeClass *copy = fill->Clone();
    delete fillAttri;
    fillAttri = copy;
    const int style = fillAttri->getFillStyle();
    const bool anti = (style == 1 || style == 3);
    const QColor colour = fillAttri->getColorFillColor();
    // The objects' page colour follows from the background alone. The undo
    // store records the background and sets the page colour from it again
    // on every step back or forward, and leaves it out when it compares
    // objects: so this is no change of the objects it holds, and a page of
    // many strokes is not copied for it.
    for (FigureContainer *fc : *fcList) {
        const QList<BaseFigure *> figures = fc->getABFList();
        for (BaseFigure *f : figures) {
            f->setAntiColor(anti);
            f->setPageBackColor(colour);
        }
    }
    takeBackgroundFromFill();
}

void TPageAttr::setImageBKBmp(QPixmap picture, QPoint position)
{
    bkPosX = position.x();
    bkPosY = position.y();
    fillAttri->setPixFillPixmap(picture);
    takeBackgroundFromFill();
}

void TPageAttr::setImageBKBmp(QImage picture, QPoint position)
{
    bkPosX = position.x();
    bkPosY = position.y();
    fillAttri->setPicFillImage(picture);
    takeBackgroundFromFill();
}

void TPageAttr::toCancelBK()
{
    fillAttri->setFillStyle(1);
    fillAttri->setColorFillColor(Qt::white);
    imageBKBmp = false;
}

void TPageAttr::toSetkMainPaintboxScreen(QPointF factor)
{
    const QRect screen = defaultScreenGeometry();
    bkPosX = int(std::lround(factor.x() * screen.width())) / 2;
    bkPosY = int(std::lround(factor.y() * screen.height())) / 2;
}

// ---------------------------------------------------------------- drawing

QPoint TPageAttr::backgroundPicturePos(const QRectF *rect) const
{
    double x = double(bkPosX) + pageOffsetX;
    double y = double(bkPosY) + pageOffsetY;
    if (rect) {
        if (rect->x() < 0)
            x -= rect->x();
        if (rect->y() < 0)
            y -= rect->y();
    }
    return QPoint(int(x), int(y));
}

void TPageAttr::toDrawBK(QPainter *painter, QRectF rect)
{
    if (!painter)
        return;
    if (fillAttri) {
        QPainterPath path;
        path.addRect(rect);
        fillAttri->toFill(painter, path);
    }
    if (imageBKBmp)
        fillAttri->drawPicture(painter, backgroundPicturePos(&rect));
}

void TPageAttr::toDrawBK(QPainter *painter, float width, float height)
{
    if (!painter)
        return;
    if (fillAttri) {
        QPainterPath path;
        path.addRect(QRectF(0, 0, width, height));
        fillAttri->toFill(painter, path);
    }
    if (imageBKBmp)
        fillAttri->drawPicture(painter, backgroundPicturePos(nullptr));
}

void TPageAttr::toDrawBK(QPainter *painter)
{
    toDrawBKOnScreen(painter, defaultScreenGeometry());
}

void TPageAttr::toDrawBKOnScreen(QPainter *painter, const QRect &screen)
{
    if (!painter)
        return;
    if (fillAttri) {
        QPainterPath path;
        path.addRect(QRectF(screen));
        fillAttri->toFill(painter, path);
    }
    if (imageBKBmp)
        fillAttri->drawPicture(painter, backgroundPicturePos(nullptr));
}

void TPageAttr::toDrawBKImage(QPainter *painter, QRectF rect, QImage image)
{
    if (!painter)
        return;
    if (fillAttri) {
        QPainterPath path;
        path.addRect(rect);
        fillAttri->toFill(painter, path);
    }
    if (imageBKBmp)
        painter->drawImage(backgroundPicturePos(&rect), image);
}

QList<FigureContainer *> *TPageAttr::listBySelector(int selector)
{
    switch (selector) {
    case 1: return labelFCList;
    case 3: return playBackLabelFCList;
    case 4: return playAnmtLabelFCList;
    case 0:
    case 2:
    case 5: return fcList;
    default: return nullptr;
    }
}

void TPageAttr::toDrawElement(QPainter *painter, int selector, QBrush *brush, bool withSelection)
{
    QList<FigureContainer *> *list = listBySelector(selector);
    if (!painter || !list)
        return;
    PageFigures::draw(painter, *list, brush, withSelection);
}

namespace {

// Whether a stroke may paint inside `area`: whether its points, grown by
// half its width and two pixels of antialiasing, reach into it.
bool reaches(const StrokeRaster::Polyline &line, const QRectF &area)
{
    if (line.count < 1)
        return false;
    const qreal margin = line.width / 2 + 2;
    const qreal left = area.left() - margin, right = area.right() + margin;
    const qreal top = area.top() - margin, bottom = area.bottom() + margin;
    qreal minX = line.points[0].x(), maxX = minX, minY = line.points[0].y(), maxY = minY;
    for (int i = 1; i < line.count; ++i) {
        const QPointF &p = line.points[i];
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    return maxX >= left && minX <= right && maxY >= top && minY <= bottom;
}

} // namespace

void PageFigures::draw(QPainter *painter, const QList<FigureContainer *> &list, QBrush *brush,
                       bool withSelection)
{
    const FillCost::PaintBudget fills;
    if (!StrokeRaster::paintsInBulk(painter)) {
        for (FigureContainer *fc : list)
            fc->toDraw(painter, withSelection, brush);
        return;
    }
    // Runs of plain pencil strokes, the bulk of a written page, are painted
    // together, spread over the processor's cores; everything else paints
    // itself in between, in page order.
    SystemBlockList<StrokeRaster::Polyline> run;
    SystemBlockList<FigureContainer *> owners;
    // The runs share their lists; given back when the figures are painted.
    const StrokeRaster::BulkDraw bulkDraw;
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    auto flush = [&] {
        if (run.empty())
            return;
        int done = 0;
        while (done < int(run.size())) {
            // As each pencil would: antialiased (see plainPolyline).
            painter->setRenderHint(QPainter::Antialiasing, true);
            done += StrokeRaster::drawPolylines(painter, run.data() + done,
                                                int(run.size()) - done);
            painter->setRenderHint(QPainter::Antialiasing, antialiased);
            if (done < int(run.size()))
                owners[size_t(done++)]->toDraw(painter, withSelection, brush);
        }
        run.clear();
        owners.clear();
    };
    // A clipped paint (a part of the page painted again) passes over the
    // strokes that lie wholly outside it: on a page of many strokes their
    // rasterising was nearly all of its cost.
    // A clip that takes in the whole device (a full repaint) lets every
    // stroke through, so it is not tested stroke by stroke.
    bool clipped = painter->hasClipping();
    const QRectF clip = clipped ? painter->clipBoundingRect() : QRectF();
    if (clipped) {
        bool invertible = false;
        const QTransform toLogical = painter->combinedTransform().inverted(&invertible);
        clipped = !invertible || !clip.contains(toLogical.mapRect(QRectF(painter->viewport())));
    }
    for (FigureContainer *fc : list) {
        StrokeRaster::Polyline line;
        if (plainStroke(fc, antialiased, withSelection, &line)) {
            if (clipped && !reaches(line, clip))
                continue;
            run.push_back(line);
            owners.push_back(fc);
            if (run.size() >= size_t(kPaintedTogether))
                flush();
            continue;
        }
        flush();
        fc->toDraw(painter, withSelection, brush);
    }
    flush();
}

void TPageAttr::toDrawCanvas(QPainter *painter)
{
    toDrawBK(painter);
    toDrawElement(painter, 0, nullptr, true);
}

// ---------------------------------------------------------------- clearing

void TPageAttr::CleanSelect(int selector)
{
    if (selector > 4) {
        for (FigureContainer *fc : *fcList)
            fc->setSelected(false);
        for (FigureContainer *fc : *labelFCList)
            fc->setSelected(false);
        return;
    }
    QList<FigureContainer *> *list = listBySelector(selector);
    if (!list)
        return;
    for (FigureContainer *fc : *list)
        fc->setSelected(false);
}

void TPageAttr::CleanFigures()
{
    PageEdit::aboutToChange(fcList);
    PageEdit::aboutToChange(labelFCList);
    for (int i = fcList->size() - 1; i >= 0; --i)
        delete fcList->takeAt(i);
    for (int i = labelFCList->size() - 1; i >= 0; --i)
        delete labelFCList->takeAt(i);
}

void TPageAttr::CleanPage(bool all)
{
    PageEdit::aboutToChange(fcList);
    PageEdit::aboutToChange(labelFCList);
    for (QList<FigureContainer *> *list : {fcList, labelFCList}) {
        for (int i = list->size() - 1; i >= 0; --i) {
            if (all || !list->at(i)->getBackground())
                delete list->takeAt(i);
        }
    }
    fillAttri->setFillStyle(1);
    imageBKBmp = false;
}

// ---------------------------------------------------------------- playback lists

void TPageAttr::toSavePlayLabelFCList()
{
    for (FigureContainer *fc : *playBackLabelFCList) {
        fcList->append(fc);
        playWorkList->append(new CWorkCreate(fc));
    }
    playBackLabelFCList->clear();
}

void TPageAttr::toSaveAnmtLabelFCList()
{
    for (FigureContainer *fc : *playAnmtLabelFCList) {
        fcList->append(fc);
        playWorkList->append(new CWorkCreate(fc));
    }
    playAnmtLabelFCList->clear();
}

void TPageAttr::toClearPlayLabelFCList()
{
    freeContainers(playBackLabelFCList);
}

void TPageAttr::toClearAnmtLabelFCList()
{
    freeContainers(playAnmtLabelFCList);
}

// ---------------------------------------------------------------- persistence

void TPageAttr::SaveToStream(QDataStream *stream)
{
    QDataStream &out = *stream;
    out << pageName;
    out << double(originOffsetX) << double(originOffsetY);
    out << double(zoomScale) << double(reservedFloat);
    fillAttri->SaveToStream(stream);
    out << qint32(bkPosX) << qint32(bkPosY);
    if (imageBKBmp) {
        out << qint64(1);
        fillAttri->writePicture(stream);
    } else {
        out << qint64(0);
    }
    out << qint32(fcList->size());
    for (FigureContainer *fc : *fcList)
        fc->SaveToStream(stream);
    out << qint32(labelFCList->size());
    for (FigureContainer *fc : *labelFCList)
        fc->SaveToStream(stream);
    out << qint32(playWorkList->size());
    for (CBasicWork *work : *playWorkList)
        work->SaveToStream(stream);
}

bool TPageAttr::LoadBasicsVar(QDataStream *stream, float)
{
    double ox = 0, oy = 0, zoom = 1, reserved = 0;
    DocIn(stream) >> pageName >> ox >> oy >> zoom >> reserved;
    if (!DocStream::ok(stream))
        return false;
    originOffsetX = float(ox);
    originOffsetY = float(oy);
    // A zoom outside the reachable levels would make the zoom walks endless.
    const float z = float(zoom);
    if (!(z >= 0.125f && z <= 8.0f))
        return false;
    zoomScale = z;
    reservedFloat = float(reserved);
    return true;
}

bool TPageAttr::LoadBackBmp(QDataStream *stream, float version)
{
    CFillAttributeClass *fill = new CFillAttributeClass(false);
    const bool loaded = fill->LoadFromStream(stream, version);
    delete fillAttri;
    fillAttri = fill;
    imageBKBmp = false;
    if (!loaded || !DocStream::ok(stream))
        return false;
    QDataStream &in = *stream;
    qint32 x = 0, y = 0;
    qint64 flag = 0;
    in >> x >> y >> flag;
    if (!DocStream::ok(stream))
        return false;
    bkPosX = x;
    bkPosY = y;
    if (flag != 0) {
        // The page shows the fill's picture; this copy is walked past
        // without being decoded.
        if (!PictureReader::readStored(stream, nullptr))
            return false;
        takeBackgroundFromFill();
    }
    return DocStream::ok(stream);
}

bool TPageAttr::LoadFigureContainer(QDataStream *stream, float version, bool intoLabelList)
{
    QList<FigureContainer *> *list = intoLabelList ? labelFCList : fcList;
    QDataStream &in = *stream;
    qint32 count = 0;
    in >> count;
    if (!DocStream::ok(stream) || !DocStream::countFits(stream, count, 4))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint16 id = 0, zero = 0;
        in >> id;
        if (!DocStream::ok(stream))
            return false;
        FigureContainer *fc = CBasicWork::getCreateFigure(id);
        if (!fc)
            return false; // an unknown id leaves the rest of the stream unreadable
        in >> zero;
        const bool loaded = fc->LoadFromStream(stream, version);
        list->append(fc);
        if (!loaded || !DocStream::ok(stream))
            return false;
    }
    return true;
}

bool TPageAttr::LoadWorkList(QDataStream *stream, float version)
{
    QDataStream &in = *stream;
    qint32 count = 0;
    in >> count;
    if (!DocStream::ok(stream) || !DocStream::countFits(stream, count, 4))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint16 id = 0, zero = 0;
        in >> id >> zero;
        if (!DocStream::ok(stream))
            return false;
        CBasicWork *work = CBasicWork::createWork(id);
        if (!work)
            return false; // no length is stored, so an unknown body cannot be skipped
        const bool loaded = work->LoadFromStream(stream, version);
        playWorkList->append(work);
        if (!loaded || !DocStream::ok(stream))
            return false;
    }
    return true;
}

bool TPageAttr::LoadFormStream(QDataStream *stream, float version)
{
    if (!stream)
        return false;
    return LoadBasicsVar(stream, version)
        && LoadBackBmp(stream, version)
        && LoadFigureContainer(stream, version, false)
        && LoadFigureContainer(stream, version, true)
        && LoadWorkList(stream, version);
}

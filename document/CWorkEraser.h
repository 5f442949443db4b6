/*
 * Declares the eraser step as a storable work item, whose kind decides which of the points or the
 * outline a replay uses.
 */
#pragma once

#include "document/CBasicWork.h"

#include <QList>
#include <QPointF>
#include <QRectF>

class FigureContainer;
class QPainterPath;

// Id 2: one step of the eraser tool, replayed on the page being rebuilt.
class CWorkEraser : public CBasicWork
{
public:
    // Leaves the kind at 0, for which toEraser changes nothing, until LoadFromStream fills it in.
    CWorkEraser() = default;
    CWorkEraser(int kind, QPointF point1, QPointF point2, QPointF point3);
    explicit CWorkEraser(QList<QPointF> outline);

    CBasicWork *Clone() override;
    void SaveToStream(QDataStream *stream) override;
    bool LoadFromStream(QDataStream *stream, float version) override;
    qint16 getWorkId() const override { return WorkEraser; }

    // May delete containers and take them out of the list, so pointers to them must not be kept
    // across the call.
    void toEraser(QList<FigureContainer *> *list);
    // The side of the stamped square: 8, 16 or 32, with 8 for kinds that have no size.
    int getEraserSize() const;

    int getKind() const { return m_kind; }
    QPointF getPoint1() const { return m_point1; }
    QPointF getPoint2() const { return m_point2; }
    QPointF getPoint3() const { return m_point3; }
    QList<QPointF> getOutline() const { return m_outline; }

    // The eraser squares that a stamping step (kinds 1-6) lays down, in order.
    QList<QRectF> stampRects() const;

private:
    void CircleEraser_Move();
    void RectEraser_Move();
    void ObjEraser();
    void AreaCircleEraser();
    void AreaRectEraser();
    void AllObjectEraser();
    void stampAlongPath();
    void eraseWithArea(const QPainterPath &path);

    int m_kind = 0;
    QPointF m_point1;
    QPointF m_point2;
    QPointF m_point3;
    QList<QPointF> m_outline;
    // Borrowed from the last toEraser call; neither copied by Clone nor saved.
    QList<FigureContainer *> *m_currentList = nullptr;
};

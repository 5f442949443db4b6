#pragma once

#include "document/DocStream.h"
#include "document/FigureContainer.h"
#include "document/FigureFactory.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QImage>
#include <QPainter>

// The bytes of an object's record as a document stores them.
inline QByteArray recordBytes(FigureContainer *c)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DocStream::prepare(out);
    c->SaveToStream(&out);
    return bytes;
}

// The bytes of a figure's own record, type id included.
inline QByteArray figureBytes(BaseFigure *f)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DocStream::prepare(out);
    f->SaveToStream(&out);
    return bytes;
}

// A figure read back from its record the way a container reads it: the type
// id picks the class, then the figure reads its body. ok tells whether both
// the figure and the stream were content.
inline BaseFigure *readFigure(const QByteArray &bytes, bool *ok)
{
    QDataStream in(bytes);
    DocStream::prepare(in);
    qint16 id = 0, zero = 0;
    in >> id >> zero;
    BaseFigure *f = FigureFactory::createFigure(id);
    *ok = f && f->LoadFromStream(&in, DocStream::FormatVersion) && in.status() == QDataStream::Ok;
    return f;
}

// Reads a record body into `into` the way the list readers do: the id and
// the zero are consumed first. Answers LoadFromStream's result together with
// the stream's status.
inline bool loadRecord(const QByteArray &bytes, FigureContainer *into)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    DocStream::prepare(in);
    qint16 id = 0, zero = 0;
    in >> id >> zero;
    const bool loaded = into->LoadFromStream(&in, DocStream::FormatVersion);
    return loaded && in.status() == QDataStream::Ok;
}

// An object drawn alone on white, for checks on what it paints.
inline QImage render(FigureContainer *c, QSize size = QSize(800, 800), bool marks = false)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    c->toDraw(&painter, marks, nullptr);
    return image;
}

inline bool closeTo(QPointF a, QPointF b, double tolerance = 1e-3)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

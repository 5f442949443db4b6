// The stored record of a container (type id 1) and its list of figures.
#include "document/FigureContainer.h"

#include "document/DocumentLog.h"
#include "document/DocStream.h"
#include "document/FigureFactory.h"
#include "document/RecordDigest.h"

#include <QDataStream>
#include <limits>

namespace {

// The float a stored double narrows to: beyond float's range the infinity of
// its sign rather than the undefined conversion; NaN stays NaN.
float storedRatio(double value)
{
    constexpr double top = std::numeric_limits<float>::max();
    if (value > top)
        return std::numeric_limits<float>::infinity();
    if (value < -top)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// A web address or a short message fits; an unset text needs one character.
constexpr qsizetype kKeptLinkTextChars = 256;

} // namespace

void FigureContainer::SaveToStream(QDataStream *stream)
{
    SaveBasicVar(stream);
    SaveBaseFigure(stream);
    SaveRectVar(stream);
    SaveLinkVar(stream);
}

bool FigureContainer::LoadFromStream(QDataStream *stream, float version)
{
    FbSelected = false;
    FbShowCenterPoint = false;
    if (!LoadBasicVar(stream))
        return false;
    if (!LoadBasFigure(stream, version))
        return false;
    if (!LoadRectVar(stream))
        return false;
    return LoadLinkVar(stream, version);
}

void FigureContainer::SaveBasicVar(QDataStream *stream)
{
    if (RecordDigest::isDigesting(stream)) {
        RecordDigest::Fields(stream) << ContainerTypeId << FbLocked << FbBackground << FfAngle << FRoatePoint
                                     << FExtendPoint << FCenterPoint << FfScale;
        return;
    }
    *stream << ContainerTypeId << qint16(0);
    *stream << FbLocked << FbBackground << FfAngle << FRoatePoint << FExtendPoint
            << FCenterPoint << FfScale;
}

bool FigureContainer::LoadBasicVar(QDataStream *stream)
{
    // The aspect ratio is |width| / |height| of the frame: +infinity for a
    // flat frame (a horizontal line), NaN for one with no extent at all. It
    // is kept as stored, so that a lesson saves again as it was read; the
    // scale drag, its only user, copes with every value.
    DocIn(stream) >> FbLocked >> FbBackground >> FfAngle >> FRoatePoint >> FExtendPoint >> FCenterPoint;
    double ratio = 0;
    *stream >> ratio;
    if (!DocStream::ok(stream))
        return false;
    FfScale = storedRatio(ratio);
    return true;
}

void FigureContainer::SaveBaseFigure(QDataStream *stream)
{
    if (RecordDigest::isDigesting(stream))
        RecordDigest::Fields(stream) << qint32(FABFList.size());
    else
        *stream << static_cast<qint32>(FABFList.size());
    for (BaseFigure *f : std::as_const(FABFList))
        f->SaveToStream(stream);
}

bool FigureContainer::LoadBasFigure(QDataStream *stream, float version)
{
    qint32 n = 0;
    *stream >> n;
    if (!DocStream::countFits(stream, n, DocStream::RecordHeadBytes))
        return false;
    for (qint32 i = 0; i < n; ++i) {
        qint16 typeId = 0;
        *stream >> typeId;
        if (!DocStream::ok(stream))
            return false;
        if (!FigureFactory::isKnownFigureId(typeId)) {
            qCWarning(lcDocument) << "unknown figure type id" << typeId;
            return false;
        }
        qint16 zero = 0;
        if (typeId == FigureType::Placeholder) {
            *stream >> zero;
            if (!DocStream::ok(stream))
                return false;
            continue;
        }
        BaseFigure *f = FigureFactory::createFigure(typeId);
        if (!f) {
            // A kind this build cannot make: its body cannot be skipped.
            qCWarning(lcDocument) << "figure kind not available:" << typeId;
            return false;
        }
        *stream >> zero;
        const bool loaded = f->LoadFromStream(stream, version);
        if (!loaded || !DocStream::ok(stream)) {
            delete f;
            return false;
        }
        FABFList.append(f);
    }
    return true;
}

void FigureContainer::SaveRectVar(QDataStream *stream)
{
    if (RecordDigest::isDigesting(stream)) {
        RecordDigest::Fields(stream) << FCirclePoint[0] << FCirclePoint[1] << FCirclePoint[2] << FCirclePoint[3]
                                     << FMySizeRect1 << FMySizeRect2;
        return;
    }
    for (const QPointF &p : FCirclePoint)
        *stream << p;
    *stream << FMySizeRect1 << FMySizeRect2;
}

bool FigureContainer::LoadRectVar(QDataStream *stream)
{
    DocIn in(stream);
    for (QPointF &p : FCirclePoint)
        in >> p;
    in >> FMySizeRect1 >> FMySizeRect2;
    return DocStream::ok(stream);
}

void FigureContainer::SaveLinkVar(QDataStream *stream)
{
    const LinkTexts &texts = *FLinkTexts.constData();
    if (RecordDigest::isDigesting(stream)) {
        // Most objects carry no link and share one of the two unset texts,
        // which never change (a write to shared texts detaches them): naming
        // which one tells as much as their strings would.
        const qint8 unset = FLinkTexts == unsetLinkTexts(false) ? 1 : FLinkTexts == unsetLinkTexts(true) ? 2 : 0;
        RecordDigest::Fields(stream) << unset << qint32(FiLinkStyle) << qint32(FiLinkPageNum);
        if (!unset)
            *stream << texts.fileWebPath << texts.message << texts.soundPath;
        return;
    }
    *stream << static_cast<qint32>(FiLinkStyle) << texts.fileWebPath
            << static_cast<qint32>(FiLinkPageNum) << texts.message << texts.soundPath;
}

bool FigureContainer::LoadLinkVar(QDataStream *stream, float version)
{
    if (DocStream::versionCode100(version) < 462) {
        // Older formats end the record before the link fields.
        FiLinkStyle = 0;
        FiLinkPageNum = 0;
        FLinkTexts = unsetLinkTexts(true);
        return DocStream::ok(stream);
    }
    qint32 kind = 0;
    qint32 page = 0;
    // Nearly every record holds the unset texts, which the object then
    // shares: read into strings kept from the last record, so that those
    // cost no allocation. A text the object keeps is shared with it, and
    // the next read gives the string a buffer of its own.
    thread_local QString path, message, sound;
    *stream >> kind >> path >> page >> message >> sound;
    FiLinkStyle = kind;
    FiLinkPageNum = page;
    takeLinkTexts(path, message, sound);
    // Only short buffers stay for the next record: a long text goes with
    // the object, never stays behind it with the reader.
    for (QString *text : {&path, &message, &sound})
        if (text->capacity() > kKeptLinkTextChars)
            *text = QString();
    return DocStream::ok(stream);
}

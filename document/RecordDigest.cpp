#include "document/RecordDigest.h"

#include "document/DocStream.h"
#include "document/FigureContainer.h"

#include <QHash>
#include <cstring>
#include <typeinfo>

qint64 RecordDigest::Sink::writeData(const char *data, qint64 length)
{
    if (length <= 0)
        return 0;
    if (used + length > bytes.size())
        bytes.resize(qMax(used + length, 2 * bytes.size()));
    memcpy(bytes.data() + used, data, size_t(length));
    used += length;
    return length;
}

RecordDigest::RecordDigest()
{
    m_sink.open(QIODevice::WriteOnly);
    m_stream.setDevice(&m_sink);
    DocStream::prepare(m_stream);
}

quint64 RecordDigest::of(FigureContainer *container)
{
    if (!container)
        return 0;
    // The buffer keeps its size between records: only the bytes written for
    // this one are digested.
    m_sink.used = 0;
    m_stream.resetStatus();
    container->SaveToStream(&m_stream);
    if (typeid(*container) != typeid(FigureContainer)) {
        // Media objects and instruments write records of their own that may
        // leave out the base class's flags and frame, which a copy carries.
        container->SaveBasicVar(&m_stream);
        container->SaveRectVar(&m_stream);
        container->SaveLinkVar(&m_stream);
    }
    m_stream << container->getSelected() << container->getShowCenterPoint();
    const size_t kind = typeid(*container).hash_code();
    // Any nonzero seed: the digests are compared within one run only.
    return quint64(qHash(QByteArrayView(m_sink.bytes.constData(), m_sink.used), kind | 1));
}

bool RecordDigest::isDigesting(const QDataStream *stream)
{
    return stream && dynamic_cast<const Sink *>(stream->device());
}

#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <vector>

class FigureContainer;

// A 64-bit digest of everything a copy of a container carries: its stored
// record, the frame and flags the base class keeps (a subclass's record may
// leave some out), its selection state and its exact class. Equal digests
// mean the copies would be alike, so one kept copy can stand for an object
// that did not change since it was copied.
//
// Pictures enter by identity rather than by their encoded bytes (see
// DocStream::writeImage): encoding a photo takes longer than digesting a
// whole page of strokes, and a picture's identity changes whenever it may
// have been written to.
class RecordDigest
{
public:
    RecordDigest();
    RecordDigest(const RecordDigest &) = delete;
    RecordDigest &operator=(const RecordDigest &) = delete;

    quint64 of(FigureContainer *container);

    // Whether records written to `stream` are being digested, not stored.
    static bool isDigesting(const QDataStream *stream);

private:
    // Collects what is written, for one record at a time; kept lean, as
    // records are written a field (a few bytes) per call, about sixty calls
    // an object on every undo step.
    class Sink : public QIODevice
    {
    public:
        bool isSequential() const override { return true; }
        qint64 readData(char *, qint64) override { return -1; }
        qint64 writeData(const char *data, qint64 length) override;
        std::vector<char> bytes = std::vector<char>(4096);
        size_t used = 0;
    };
    Sink m_sink;
    QDataStream m_stream;
};

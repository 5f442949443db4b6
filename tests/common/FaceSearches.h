#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>
#include <QtGlobal>

#include <atomic>

// Counts the font library's notes that a face it opened lacks the script of
// the text being laid out: each is a face opened and thrown away while
// looking for a font for a character. Counts the notes of every thread.
class FaceSearches
{
public:
    FaceSearches() { s_previous = qInstallMessageHandler(note); s_count = 0; }
    ~FaceSearches() { qInstallMessageHandler(s_previous); }
    int count() const { return s_count; }

private:
    static void note(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.contains(QLatin1String("OpenType support missing")))
            ++s_count;
        else if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::atomic<int> s_count = 0;
};

// Makes the calling thread's font cache trim itself as it does in the running
// board once it holds many fonts: past some 256 font engines, each new one
// first drops whatever no font object holds.
inline void trimFontCache()
{
    for (int pixels = 6; pixels < 400; ++pixels) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        QFontMetricsF(font).height();
    }
}

// How often a font made afresh for each layout searches the faces for a text
// it has laid out before, once the cache has trimmed itself in between: more
// than none while the text holds a character no installed font covers.
inline int searchesAfterTrim(const QString &family, int pointSize, const QString &text)
{
    {
        FaceSearches first;
        QPainterPath cold;
        cold.addText(0, 0, QFont(family, pointSize), text);
    }
    trimFontCache();
    FaceSearches searches;
    QPainterPath again;
    again.addText(0, 0, QFont(family, pointSize), text);
    return searches.count();
}

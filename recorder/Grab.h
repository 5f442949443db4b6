#pragma once

#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QQueue>
#include <QRect>
#include <QWidget>

// Pictures of a rectangle of the desktop, with or without the mouse cursor
// pasted in, and the queue of captured frames that the encoder thread drains.
class Grab
{
public:
    Grab();
    ~Grab();

    void setRect(int x, int y, int w, int h);
    // Grabs the stored rectangle with the cursor and appends it to the queue.
    void screen();

    QQueue<QImage *> *getQueue() { return m_frames; }
    // The lock that guards the queue; producer and consumer both hold it.
    QMutex *getMutex() { return &m_mutex; }
    // Consumer side: the oldest frame, left in the queue or removed from it
    // (null when empty). Only the consumer removes frames.
    QImage *headFrame();
    QImage *takeFrame();
    int queuedFrames();

    static QPixmap qt_mac_grabScreenRect_10_6(const QRect &rect);
    static QPixmap grabWindow(WId window, int x, int y, int w, int h);
    static QPixmap getCursorPixmap(int x, int y, int w, int h);
    // The same frame as getCursorPixmap, kept as an image: exactly w x h,
    // 32 bits a pixel.
    static QImage getCursorImage(int x, int y, int w, int h);

    // Pastes the cursor picture into the frame whose top-left corner lies at
    // origin; the picture's top-left corner goes 4 left of and 3 above mouse.
    static void pasteCursor(QImage &frame, const QImage &cursor, QPoint mouse, QPoint origin);
    // A frame of exactly w x h: cropped, or filled out with black.
    static QImage fitFrame(const QImage &image, int w, int h);

private:
    QQueue<QImage *> *m_frames;
    QMutex m_mutex;
    int m_x = 0, m_y = 0, m_w = 0, m_h = 0;
};

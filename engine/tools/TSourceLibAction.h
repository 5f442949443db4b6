#pragma once

#include "engine/TPaintBoxAbstractAction.h"

#include <QString>

// Puts the item a resource library chose on the page: a picture, an animated
// picture, a Flash movie, a sound or video, or a single-object file. The
// kind of item follows the file's extension.
class TSourceLibAction : public TPaintBoxAbstractAction
{
public:
    TSourceLibAction();

    void toDraw(QPainter *) override {}
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *) override {}
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *) override {}
    void setMouseCursor() override;

    void InsertSourceLib(float x, float y);

private:
    void placeContainer(FigureContainer *container, bool draw);
    void toInsertPic();
    void toInsertGif();
    void toInsertMedia(FigureContainer *media);
    void toInsertEdf();

    double m_x = 0;
    double m_y = 0;
    QString m_path;
};

// Places symbols, and draws decorative lines and rectangles made of a
// repeated symbol.
class TCharAction : public TPaintBoxAbstractAction
{
public:
    TCharAction();

    void toDraw(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *) override {}
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *) override {}
    void setMouseCursor() override;

    void InsertCharSourceLib(float x, float y);

private:
    bool m_drawing = false;
};

#pragma once

#include <QColor>
#include <QList>
#include <QString>

class FigureContainer;
class BaseFigure;
class CUnDoReDo;
class PieBar;
class Tables;

// Reads and changes the attributes of the selected objects. A getter answers
// with the value of the first object (or first figure inside an object) the
// attribute applies to; a setter gives the value to every one it applies to.
// It changes objects only: log records, repaints and thumbnails are the
// caller's, and an undo snapshot is added only on request.
class CSetFigureAttri
{
public:
    CSetFigureAttri(QList<FigureContainer *> *objects, QList<FigureContainer *> *selected,
                    CUnDoReDo *undo);
    ~CSetFigureAttri();

    void AddToUnDoReDo(bool add);

    QColor getPenColor();
    void setPenColor(QColor colour, bool addUndo);
    int getPenAlpha();
    void setPenAlpha(int percent, bool addUndo);
    int getPenWidth();
    void setPenWidth(int width, bool addUndo);

    int getStartArrow();
    int getEndArrow();
    void setStartArrow(int style, bool addUndo);
    void setEndArrow(int style, bool addUndo);

    int getDigit();
    void setDigit(int digits, bool addUndo);
    QString getUnit();
    void setUnit(QString unit, bool addUndo);
    bool getIsShowUnitDigit();
    void setIsShowUnitDigit(bool show, bool addUndo);

    int getDivedersStyle();
    void setDividersStyle(int style, bool addUndo);
    int getProtractorStyle();
    void setProtractorStyle(int style, bool addUndo);

    QList<QColor> getRowBrushPenColor();
    void setRowBrushPenColor(QList<QColor> colours, bool addUndo);

    float getPicWidth();
    float getPicHeight();
    void setPicWidth(float width, bool addUndo);
    void setPicHeight(float height, bool addUndo);

    int getLinkStyle();
    QString getLinkFileWebPath();
    int getLinkPageNum();
    QString getLinkMsgInfo();
    QString getLinkSoundPath();
    void setLinkAttri(int kind, QString path, int page, QString message, bool addUndo);
    void setLinkSoundPath(QString path);

    // The first selected chart or table, for the dialogs that edit one; null
    // when the selection holds none.
    PieBar *getPieBar();
    Tables *getTables();

private:
    // Every figure of the selected objects that are not instruments, in
    // selection order. Instruments answer for themselves and carry none of
    // the figure attributes this class reads.
    QList<BaseFigure *> figures() const;
    FigureContainer *firstSelected() const;
    void resizePicture(FigureContainer *c, float size, bool width);
    float pictureSize(bool width) const;

    QList<FigureContainer *> *m_objects = nullptr;
    QList<FigureContainer *> *m_selected = nullptr;
    CUnDoReDo *m_undo = nullptr;
};

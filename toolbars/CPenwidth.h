#pragma once

#include "toolbars/CQuickTripleModule.h"

// Pen width 1 to 10: three quick widths and all ten behind More. The module
// always passes the chosen width; the configuration derives the drawn width.
class CPenwidth : public CQuickTripleModule
{
    Q_OBJECT
public:
    explicit CPenwidth(QWidget *parent = nullptr);

    void toSortCtrl(int orientation, int x, int y);
    void toInitPenWidth(int first, int second, int third);
    void initPenWidth();
    void toSetPenWidth(int width, int order);
    void toShowMorePenWidthForm();

    static QString iconPath(int width);

protected:
    void writeValue(int order) override;
    void openPopup() override { toShowMorePenWidthForm(); }
    void beforeClick() override;
};

class CCustomPenWidth : public CValueListPopup
{
    Q_OBJECT
public:
    explicit CCustomPenWidth(QWidget *parent = nullptr);
    void setPenWidthSelBtn(QToolButton *b) { selBtn = b; }
    void setSelPenWidth(int *v) { selValue = v; }
    void toSetPenWidth(int width) { pick(width); }

protected:
    void pick(int width) override;

private:
    QToolButton *selBtn = nullptr;
    int *selValue = nullptr;
};

#pragma once

#include "toolbars/CQuickTripleModule.h"

// Transparency in steps of 10 %: three quick steps and all eleven behind More.
class CAlphaModule : public CQuickTripleModule
{
    Q_OBJECT
public:
    explicit CAlphaModule(QWidget *parent = nullptr);

    void toSortCtrl(int orientation, int x, int y);
    void toInitAlpha(int first, int second, int third);
    // Re-derives the quick steps and the selected button from the transparency.
    void initPenAlpha();
    void toSetPenAlpha(int step, int order);
    void toShowMorePenAlphaForm();

    static QString iconPath(int step);

protected:
    void writeValue(int order) override;
    void openPopup() override { toShowMorePenAlphaForm(); }
    void beforeClick() override;
};

// All eleven transparency steps; a pick replaces the current quick step.
class CCustomPenAlpha : public CValueListPopup
{
    Q_OBJECT
public:
    explicit CCustomPenAlpha(QWidget *parent = nullptr);
    void setPenAlphaSelBtn(QToolButton *b) { selBtn = b; }
    void setSelPenAlpha(int *v) { selValue = v; }
    void toSetPenAlpha(int step) { pick(step); }

protected:
    void pick(int step) override;

private:
    QToolButton *selBtn = nullptr;
    int *selValue = nullptr;
};

#pragma once

#include "properties/CFillModuleFrame.h"

#include <QLinearGradient>

namespace lumenta
{
class QtGradientEditor;
}

// The fill bar's gradient module: six linear gradients (black to white in
// four directions until edited) and the gradient editor.
class CGradientModule : public CFillModuleFrame
{
    Q_OBJECT
public:
    explicit CGradientModule(QWidget *parent = nullptr);

    void InitICON();
    // Gradient style 1 to 4 of a gradient's direction.
    static int gradientStyleOf(const QLinearGradient &g);
    void setFillGradient(const QLinearGradient *g);
    void setFillType(lumenta::QtGradientEditor *editor, int slot);
    void toShowCustomColorForm() override;
    QLinearGradient slotGradient(int i) const { return slotGradients[qBound(0, i, slotCount - 1)]; }

protected:
    void onQuickClicked(int n) override;

private:
    void paintSlot(int i);

    QLinearGradient slotGradients[slotCount];
};

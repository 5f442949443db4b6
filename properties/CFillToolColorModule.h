#pragma once

#include "properties/CFillModuleFrame.h"

#include <QColor>
#include <QPointer>

#include "properties/CFillToolColor.h"

// The fill bar's colour module: six quick solid colours (the sixth clears
// the fill tool's fill or whitens the page) and the 40-swatch palette.
class CFillToolColorModule : public CFillModuleFrame
{
    Q_OBJECT
public:
    explicit CFillToolColorModule(QWidget *parent = nullptr);

    void InitICON();
    void toShowCustomColorForm() override;
    QColor slotColor(int i) const { return slotColors[qBound(0, i, slotCount - 1)]; }
    // The palette opened last, while it is open.
    CFillToolColor *palette() const { return colorForm; }

protected:
    void onQuickClicked(int n) override;

private:
    void applyColor(const QColor &colour);
    void onClearClicked();

    QColor slotColors[slotCount];
    QPointer<CFillToolColor> colorForm;
};

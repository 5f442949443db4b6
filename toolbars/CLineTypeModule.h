#pragma once

#include "toolbars/CModuleBasic.h"

#include <QDialog>
#include <QPixmap>
#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;
class TkbNowSystemConfig;

// The line type (start arrow, end arrow, dash style) of the pencil (kind 1)
// or the straight line (kind 7): one quick button showing a drawn sample and
// a pop-up of presets behind More.
class CLineTypeModule : public QWidget, public CModuleBasic
{
    Q_OBJECT
public:
    explicit CLineTypeModule(QWidget *parent = nullptr);

    void toSetModule(int kind) { toolKind = kind; }
    int getModule() const { return toolKind; }
    void setNowSystemConfig(TkbNowSystemConfig *c);
    void toSortCtrl(int orientation, int x, int y);
    void initIcon();
    void toSetPencilType(int start, int end, int style);
    void toShowMoreLineTypeForm();
    QToolButton *quickButton() const { return btn; }
    QToolButton *moreButton() const { return btnMore; }
    QWidget *lastPopup() const { return popup; }
    int startArrow() const { return start; }
    int endArrow() const { return end; }
    int dashStyle() const { return style; }

    // A sample of the line type drawn by a temporary straight line from p1
    // to p2 on a transparent picture of size.
    static QPixmap sample(const QSize &size, int start, int end, int style, QPointF p1, QPointF p2);
    // The horizontal sample as button's icon, at the button's size.
    static void drawOnButton(QToolButton *button, int start, int end, int style);

private:
    QToolButton *btn = nullptr;
    QToolButton *btnMore = nullptr;
    int orientation = 0;
    qint64 lastClick = 0;
    QWidget *popup = nullptr;
    int start = 0;
    int end = 0;
    int style = 0;
    TkbNowSystemConfig *config = nullptr;
    int toolKind = 1;
};

// The presets of one tool kind: a pick goes into the configuration and onto
// the module's quick button.
class CLineTypePopup : public QWidget
{
    Q_OBJECT
public:
    void setNowSystemConfig(TkbNowSystemConfig *c) { config = c; }
    void setPencilTypeBtn(QToolButton *b) { selBtn = b; }
    void setArrow(int *s, int *e, int *d)
    {
        selStart = s;
        selEnd = e;
        selStyle = d;
    }
    void toSetPencilType(int start, int end, int style);
    QToolButton *button(const QString &name) const;

protected:
    struct Preset
    {
        int start, end, style;
    };
    CLineTypePopup(const QString &objectName, int kind, const QList<Preset> &presets);
    virtual void writeConfig(int start, int end, int style) = 0;

    TkbNowSystemConfig *config = nullptr;
    QToolButton *selBtn = nullptr;
    int *selStart = nullptr;
    int *selEnd = nullptr;
    int *selStyle = nullptr;
};

class CPencilType : public CLineTypePopup
{
    Q_OBJECT
public:
    explicit CPencilType(QWidget *parent = nullptr);

protected:
    void writeConfig(int start, int end, int style) override;
};

class CStraightLineType : public CLineTypePopup
{
    Q_OBJECT
public:
    explicit CStraightLineType(QWidget *parent = nullptr);

private slots:
    void on_btn10_clicked();

protected:
    void writeConfig(int start, int end, int style) override;
};

// Start arrow, dash style and end arrow chosen one by one, with a preview.
class CCustomType : public QDialog
{
    Q_OBJECT
public:
    explicit CCustomType(QWidget *parent = nullptr);

    void setStarArrow(int v);
    void setEndArrow(int v);
    void setLineStyle(int v);
    int getStarArrow() const;
    int getEndArrow() const;
    int getLineStyle() const;
    QComboBox *startBox() const { return startLine; }
    QComboBox *endBox() const { return endLine; }
    QComboBox *styleBox() const { return lineType; }
    QPixmap preview() const;

    static QIcon comboBoxIcon(QComboBox *box, int start, int end, int style);

private:
    void createIcon();
    void drawLine();

    QComboBox *startLine = nullptr;
    QComboBox *lineType = nullptr;
    QComboBox *endLine = nullptr;
    QLabel *viewLabel = nullptr;
    int start = 0;
    int end = 0;
    int style = 0;
};

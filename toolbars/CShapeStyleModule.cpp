/*
 * Lets the user choose the plane shape to draw, from three quick buttons, a pop-up of fifteen
 * shapes or a dialog for the polygon's edge count. The module keeps a shape id and an edge count
 * per quick button and writes both to the configuration on a click. The pop-up receives pointers
 * to the selected button's pair, so a pick there changes the module's own data. Shape 45 goes on
 * to the dialog, which writes the count to the configuration, from where the pop-up copies it back
 * to the button.
 */
#include "toolbars/CShapeStyleModule.h"

#include "engine/TGolbalManager.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "toolbars/ToolBarCommon.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

static const int kShapeCount = 15;
// Shape id, picture number, and the pop-up's button for it (the buttons'
// names do not follow their order on screen).
static const struct
{
    int id;
    int picture;
    const char *button;
    int left;
    int top;
} kShapes[kShapeCount] = {
    {31, 7, "Shape2DStyle01", 1, 2},     {32, 10, "Shape2DStyle02", 1, 26},
    {33, 1, "Shape2DStyle03", 1, 49},    {34, 9, "Shape2DStyle04", 1, 73},
    {35, 5, "Shape2DStyle05", 1, 97},    {36, 3, "Shape2DStyle07", 1, 121},
    {37, 2, "Shape2DStyle08", 1, 145},   {38, 6, "Shape2DStyle06", 1, 169},
    {39, 14, "Shape2DStyle09", 1, 193},  {40, 8, "Shape2DStyle10", 1, 217},
    {41, 4, "Shape2DStyle11", 0, 241},   {42, 13, "Shape2DStyle12", 0, 265},
    {44, 12, "Shape2DStyle13", 0, 289},  {43, 11, "Shape2DStyleDefine14", 0, 312},
    {45, 0, "Shape2DStyleDefine", 0, 332},
};

QString CShapeStyleModule::iconPath(int shape, int edgeCount)
{
    // Shape 45 has one picture per edge count, so 8 edges give ShapeMore8.png; the count is
    // ignored for the other ids.
    if (shape == 45)
        return QStringLiteral(":/PenToolBar/Shape/ShapeMore%1.png").arg(edgeCount);
    for (const auto &s : kShapes) {
        // The picture number is padded to two digits: shape 33 has picture 1 and gives
        // Shape01.png.
        if (s.id == shape)
            return QStringLiteral(":/PenToolBar/Shape/Shape%1.png").arg(s.picture, 2, 10, QLatin1Char('0'));
    }
    // An id outside the table gives an empty path, and with it an icon without a picture.
    return QString();
}

static void applyWindowMode()
{
    if (TGolbalManager *m = ToolBarCommon::manager())
        m->toSetWindowMode();
}

CShapeStyleModule::CShapeStyleModule(QWidget *parent)
    : CQuickTripleModule(parent, QStringLiteral("CShapeStyleModule"), QStringLiteral("ShapeStyleBtn"))
{
    setCursor(Qt::ArrowCursor);
    values[0] = 37;
    values[1] = 33;
    values[2] = 31;
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setCursor(Qt::ArrowCursor);
        buttons[i]->setIcon(QIcon(iconPath(values[i])));
    }
    btnMore->setCursor(Qt::ArrowCursor);
}

void CShapeStyleModule::toInitShapeStyle(int first, int second, int third)
{
    values[0] = first;
    values[1] = second;
    values[2] = third;
}

void CShapeStyleModule::toSortCtrl(int orient, int x, int y)
{
    // The quick buttons keep the pictures they were given last.
    placeButtons(orient, x, y);
}

void CShapeStyleModule::writeValue(int order)
{
    if (!config)
        return;
    config->shapeStyle = values[order];
    // The count is written for any shape, so the configuration's edge count follows the button
    // even when its shape is not 45.
    config->polygonEdgeCount = edges[order];
    // The edge count is part of the shape tool's saved attributes: a switch
    // of tools must not lose it.
    config->AttributeToString(10, true);
}

void CShapeStyleModule::afterClick()
{
    // quickClicked calls this after both outcomes, so the window mode is also set when the click
    // has just opened the pop-up.
    applyWindowMode();
}

void CShapeStyleModule::toSetShapeStyle(int, int order)
{
    // The first argument is ignored and the button's stored value counts. The call obeys the
    // second-click rule too, so a quick repeat opens the pop-up.
    quickClicked(order);
}

void CShapeStyleModule::toShowMoreShapeStyleForm()
{
    const int order = popupOrder();
    auto *p = new CShapeStyleCustom(nullptr);
    p->setNowSystemConfig(config);
    p->setShapeStyleSelBtn(buttons[order]);
    // These pointers lead into the module's arrays, so the module must outlive the pop-up.
    p->setSelShapeStyle(&values[order]);
    p->SetShapeEdgeNum(&edges[order]);
    showPopup(p);
}

void CShapeStyleModule::toSetMore2DShapeDefinStyler()
{
    const int order = popupOrder();
    // This pop-up is not shown; it serves to run the edge dialog and to carry the result back to
    // the button.
    auto *p = new CShapeStyleCustom(nullptr);
    popup = p;
    p->setNowSystemConfig(config);
    p->setShapeStyleSelBtn(buttons[order]);
    p->setSelShapeStyle(&values[order]);
    p->SetShapeEdgeNum(&edges[order]);
    // The polygon command has made 45 current; accepting gives the button 45.
    const int before = values[order];
    // toShowCustomShapeForm updates the edge count and the icon but not the shape id, so the id is
    // set here. With 33 on the button, accepting gives 45 and cancelling leaves 33.
    values[order] = p->toShowCustomShapeForm() ? 45 : before;
}

static QList<CValueListPopup::Item> shapeItems()
{
    QList<CValueListPopup::Item> items;
    // Shape 45 gets no icon here, since its picture depends on an edge count; the constructor
    // gives that button a text instead.
    for (const auto &s : kShapes)
        items.append({s.button, s.left, s.top, 20, s.id == 45 ? QString() : CShapeStyleModule::iconPath(s.id),
                      s.id});
    return items;
}

CShapeStyleCustom::CShapeStyleCustom(QWidget *parent)
    : CValueListPopup(QStringLiteral("CShapeStyleCustom"), QSize(68, 353), shapeItems())
{
    Q_UNUSED(parent);
    setCursor(Qt::ArrowCursor);
    if (QToolButton *own = button(QStringLiteral("Shape2DStyleDefine")))
        own->setText(QStringLiteral("......"));
}

void CShapeStyleCustom::pick(int shape)
{
    // The button's stored id and the configuration are both updated before the branch, so they
    // agree whichever shape was picked.
    if (selShape)
        *selShape = shape;
    if (config)
        config->shapeStyle = shape;
    if (shape != 45) {
        if (selBtn)
            selBtn->setIcon(QIcon(CShapeStyleModule::iconPath(shape)));
        close();
        applyWindowMode();
        return;
    }
    toShowCustomShapeForm();
}

bool CShapeStyleCustom::toShowCustomShapeForm()
{
    ToolBarCommon::PopupKeepAlive keep(this);
    auto *dialog = new CDefineShapeStyle(nullptr);
    dialog->setModal(true);
    dialog->setNowSystemConfig(config);
    const bool accepted = ToolBarCommon::runDialog(dialog) == QDialog::Accepted;
    if (accepted && config) {
        // The OK slot has already put the new count in the configuration. Choosing 9 stores 9 for
        // the button and gives it ShapeMore9.png; a cancelled dialog leaves both as they were.
        if (selEdges)
            *selEdges = config->polygonEdgeCount;
        if (selBtn)
            selBtn->setIcon(QIcon(CShapeStyleModule::iconPath(45, config->polygonEdgeCount)));
    }
    delete dialog;
    close();
    return accepted;
}

CDefineShapeStyle::CDefineShapeStyle(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDefineShapeStyle"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(278, 98);
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(11, 15, 131, 20);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("ShapeStyleCombox"));
    combo->setGeometry(150, 10, 75, 28);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    combo->setDuplicatesEnabled(false);
    auto *ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setGeometry(54, 60, 81, 23);
    auto *cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setGeometry(150, 60, 81, 23);
    // The edge count is written before the dialog closes as accepted.
    connect(ok, &QPushButton::clicked, this, &CDefineShapeStyle::on_btnOK_clicked);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Entries start at 7, so index and edge count differ by 7: index 0 is 7 edges and index 5 is
    // 12.
    for (int n = 7; n <= 12; ++n)
        combo->addItem(QString::number(n));
    if (gLanguage)
        gLanguage->LoadLanguage(this, QStringLiteral("CDefineShapeStyle"));
    setWindowFlags(Qt::WindowStaysOnTopHint);
}

void CDefineShapeStyle::setNowSystemConfig(TkbNowSystemConfig *c)
{
    config = c;
    const int n = config ? config->polygonEdgeCount : 7;
    // A count outside 7 to 12 selects the first entry, 7, instead of leaving the box without a
    // selection.
    combo->setCurrentIndex(n >= 7 && n <= 12 ? n - 7 : 0);
}

void CDefineShapeStyle::on_btnOK_clicked()
{
    if (!config)
        return;
    config->polygonEdgeCount = 7 + combo->currentIndex();
    // The count has to be in the configuration before this call, which saves the shape tool's
    // attributes.
    config->AttributeToString(10, true);
}

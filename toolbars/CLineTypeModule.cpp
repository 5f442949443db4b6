/*
 * Lets the user choose a line type, made of a start arrow, an end arrow and a dash style, for tool
 * kind 1 or 7. The module's quick button applies the type held in its start, end and style, and
 * its second button opens a pop-up of presets. A pick there is written back through pointers to
 * those three members, into the configuration and onto the quick button's icon. For kind 7 the
 * last entry opens a dialog that sets the three parts one by one. The tool kind has to be set
 * before the configuration, since it decides which fields are read.
 */
#include "toolbars/CLineTypeModule.h"

#include "document/CCommonUse.h"
#include "document/StraightLine.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "toolbars/ToolBarCommon.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

// The picture is made by replaying a mouse press, move and release on a temporary StraightLine and
// then drawing it, so a sample looks as the drawing class renders it. An empty size becomes 1 x 1,
// because QPainter cannot paint on a null pixmap.
QPixmap CLineTypeModule::sample(const QSize &size, int s, int e, int d, QPointF p1, QPointF p2)
{
    QPixmap pixmap(size.isEmpty() ? QSize(1, 1) : size);
    pixmap.fill(Qt::transparent);
    StraightLine line(Qt::black, 2, s, e, QStringLiteral("cm"), 1, false, d);
    line.toDraw_MouseDown(nullptr, p1);
    line.toDraw_MouseMove(nullptr, p2, nullptr);
    line.toDraw_MouseUp(nullptr, p2);
    QPainter painter(&pixmap);
    line.toDraw(&painter, nullptr);
    return pixmap;
}

void CLineTypeModule::drawOnButton(QToolButton *button, int s, int e, int d)
{
    CCommonUse::createBtnIcon(button, s, e, d);
}

CLineTypeModule::CLineTypeModule(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CLineTypeModule"));
    setCursor(Qt::ArrowCursor);
    resize(400, 300);
    btn = ToolBarCommon::makeButton(this, QStringLiteral("btn"), false);
    btn->setCursor(Qt::ArrowCursor);
    btn->setGeometry(20, 0, 141, 25);
    btnMore = ToolBarCommon::makeButton(this, QStringLiteral("btnMore"), false);
    btnMore->setCursor(Qt::ArrowCursor);
    btnMore->setGeometry(20, 20, 141, 25);
    connect(btn, &QToolButton::clicked, this, [this] { toSetPencilType(start, end, style); });
    connect(btnMore, &QToolButton::clicked, this, &CLineTypeModule::toShowMoreLineTypeForm);
    lastClick = clickNow();
}

void CLineTypeModule::setNowSystemConfig(TkbNowSystemConfig *c)
{
    config = c;
    // Before the first pick a click applies the line type the button shows.
    if (!config)
        return;
    if (toolKind == 7) {
        start = config->lineStartArrow;
        end = config->lineEndArrow;
        style = config->lineDashStyle;
    } else {
        start = config->penCilStartArrow;
        end = config->penCilEndArrow;
        style = config->penCilDashStyle;
    }
}

// The geometry is set before initIcon, which sizes the sample from the button. Orientation 0 puts
// the quick button above the other one; otherwise they stand side by side.
void CLineTypeModule::toSortCtrl(int orient, int x, int y)
{
    orientation = orient;
    if (orient == 0) {
        setGeometry(x, y, 76, 48);
        btn->setGeometry(2, 2, 68, 24);
        btnMore->setGeometry(1, 28, 75, 20);
    } else {
        setGeometry(x, y, 48, 76);
        btn->setGeometry(2, 2, 24, 68);
        btnMore->setGeometry(24, 1, 24, 75);
    }
    initIcon();
}

void CLineTypeModule::initIcon()
{
    int s = 0, e = 0, d = 0;
    if (config) {
        if (toolKind == 7) {
            s = config->lineStartArrow;
            e = config->lineEndArrow;
            d = config->lineDashStyle;
        } else {
            s = config->penCilStartArrow;
            e = config->penCilEndArrow;
            d = config->penCilDashStyle;
        }
    }
    const int w = btn->width();
    const int h = btn->height();
    if (orientation == 0) {
        // The line covers the middle half of the button. For 68 x 24 it runs from (17, 12) to (51,
        // 12); for the upright 24 x 68 it runs from (12, 17) to (12, 51).
        btn->setIcon(QIcon(sample(btn->size(), s, e, d, QPointF(w / 4, h / 2), QPointF(3 * w / 4, h / 2))));
        btnMore->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/H01.png")));
        btnMore->setIconSize(QSize(68, 22));
    } else {
        btn->setIcon(QIcon(sample(btn->size(), s, e, d, QPointF(w / 2, h / 4), QPointF(w / 2, 3 * h / 4))));
        btnMore->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/V01.png")));
        btnMore->setIconSize(QSize(22, 68));
    }
    btn->setIconSize(btn->size());
}

// The arguments are ignored; the values come from the members, which a pop-up pick may have
// changed. The time of each click is kept, so with the last click at 1000, a click at 1300 opens
// the pop-up. A next click at 1799 opens it again, while one at 1800 applies the line type.
void CLineTypeModule::toSetPencilType(int, int, int)
{
    const qint64 now = clickNow();
    if (isSecondClick(now, lastClick)) {
        lastClick = now;
        toShowMoreLineTypeForm();
        return;
    }
    lastClick = now;
    if (!config)
        return;
    if (toolKind == 7) {
        config->lineStartArrow = start;
        config->lineEndArrow = end;
        config->lineDashStyle = style;
    } else if (toolKind == 1) {
        config->penCilStartArrow = start;
        config->penCilEndArrow = end;
        config->penCilDashStyle = style;
    } else {
        return;
    }
    // Saved with the tool's attributes, as a pop-up pick is, so that a
    // switch of tools does not lose it.
    config->AttributeToString(toolKind, true);
}

void CLineTypeModule::toShowMoreLineTypeForm()
{
    CLineTypePopup *p = nullptr;
    if (toolKind == 1)
        p = new CPencilType(nullptr);
    else if (toolKind == 7)
        p = new CStraightLineType(nullptr);
    else
        return;
    popup = p;
    // The pop-up gets the addresses of this module's members, so the module has to outlive it.
    p->setArrow(&start, &end, &style);
    p->setNowSystemConfig(config);
    p->setPencilTypeBtn(btn);
    QPoint anchor = btnMore->mapToGlobal(QPoint(0, 0));
    anchor.ry() += btnMore->height();
    p->move(getShowMoreAttriFrmPos(anchor, p->width(), p->height(), btnMore->width(), btnMore->height()));
    p->show();
}

CLineTypePopup::CLineTypePopup(const QString &name, int kind, const QList<Preset> &presets)
    : QWidget(nullptr)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Form"));
    // Kind 7 has nine presets and gets a tenth button without one, which the subclass connects
    // itself; kind 1 fills its eight buttons. The height follows: 22 * 10 + 2 = 222 or 22 * 8 + 2
    // = 178.
    const int count = kind == 7 ? 10 : 8;
    resize(66, 22 * count + 2);
    for (int i = 0; i < count; ++i) {
        QToolButton *b = ToolBarCommon::makeButton(this, QStringLiteral("btn%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                                   false);
        b->setCursor(Qt::ArrowCursor);
        b->setGeometry(0, 22 * i, 66, 22);
        if (i < presets.size()) {
            const Preset p = presets.at(i);
            CLineTypeModule::drawOnButton(b, p.start, p.end, p.style);
            connect(b, &QToolButton::clicked, this, [this, p] { toSetPencilType(p.start, p.end, p.style); });
        } else {
            // The custom entry shows a dashed line without arrows.
            CLineTypeModule::drawOnButton(b, 0, 0, 1);
        }
    }
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose, true);
}

QToolButton *CLineTypePopup::button(const QString &name) const
{
    return findChild<QToolButton *>(name);
}

// The module's members are updated first, then the configuration through the subclass, then the
// icon. Closing comes last because WA_DeleteOnClose makes it end the pop-up's life.
void CLineTypePopup::toSetPencilType(int s, int e, int d)
{
    if (selStart)
        *selStart = s;
    if (selEnd)
        *selEnd = e;
    if (selStyle)
        *selStyle = d;
    writeConfig(s, e, d);
    CLineTypeModule::drawOnButton(selBtn, s, e, d);
    close();
}

CPencilType::CPencilType(QWidget *)
    : CLineTypePopup(QStringLiteral("CPencilType"), 1,
                     {{0, 0, 0}, {0, 2, 0}, {0, 1, 0}, {0, 3, 0}, {4, 1, 0}, {5, 1, 0}, {1, 1, 0}, {6, 1, 0}})
{
}

void CPencilType::writeConfig(int s, int e, int d)
{
    if (!config)
        return;
    config->toSetPenCilArrow(s, e, d);
    // The attributes of kind 1 are saved here only while a different tool is current.
    if (config->nowKind != 1)
        config->AttributeToString(1, true);
}

CStraightLineType::CStraightLineType(QWidget *)
    : CLineTypePopup(QStringLiteral("CStraightLineType"), 7,
                     {{0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {4, 1, 0}, {5, 1, 0}, {1, 1, 0},
                      {6, 1, 0}})
{
    // btn10 exists because the base constructor has already created ten buttons for kind 7. It has
    // no preset, so this connection is what gives it an action.
    if (QToolButton *custom = button(QStringLiteral("btn10")))
        connect(custom, &QToolButton::clicked, this, &CStraightLineType::on_btn10_clicked);
}

void CStraightLineType::writeConfig(int s, int e, int d)
{
    if (!config)
        return;
    config->toSetLineArrow(s, e, d);
    if (config->nowKind != 7)
        config->AttributeToString(7, true);
}

// The dialog starts from the configured line type. Its values are read before it is deleted, and
// keep.alive() is checked before the pop-up's members are used again, because the pop-up deletes
// itself when closed and may be gone once the dialog returns. A cancelled dialog changes nothing.
void CStraightLineType::on_btn10_clicked()
{
    ToolBarCommon::PopupKeepAlive keep(this);
    auto *dialog = new CCustomType(nullptr);
    if (config) {
        dialog->setStarArrow(config->lineStartArrow);
        dialog->setEndArrow(config->lineEndArrow);
        dialog->setLineStyle(config->lineDashStyle);
    }
    const bool accepted = ToolBarCommon::runDialog(dialog) == QDialog::Accepted;
    const int s = dialog->getStarArrow(), e = dialog->getEndArrow(), d = dialog->getLineStyle();
    // Freed whether or not it was accepted.
    delete dialog;
    if (accepted && keep.alive())
        toSetPencilType(s, e, d);
}

CCustomType::CCustomType(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CCustomType"));
    setFixedSize(300, 362);
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    group->setGeometry(0, 10, 301, 271);
    group->setFlat(true);
    group->setStyleSheet(QStringLiteral("QGroupBox\n{\n    border: none;\n}"));
    const auto label = [group](const char *name, const QRect &r) {
        auto *l = new QLabel(group);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(r);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    label("grpLineCustom", QRect(6, 35, 121, 20));
    label("lblLineStyle", QRect(6, 75, 121, 17));
    label("lblEndArrow", QRect(6, 115, 121, 17));
    const auto box = [group](const char *name, const QRect &r) {
        auto *b = new QComboBox(group);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(r);
        return b;
    };
    startLine = box("startLine", QRect(150, 30, 121, 27));
    lineType = box("lineType", QRect(150, 70, 121, 27));
    endLine = box("endLine", QRect(150, 110, 121, 27));
    viewLabel = new QLabel(group);
    viewLabel->setObjectName(QStringLiteral("viewLabel"));
    viewLabel->setGeometry(30, 140, 241, 121);
    viewLabel->setFrameShape(QFrame::Box);
    // The preview keeps its own picture, not a language text.
    viewLabel->setWhatsThis(QStringLiteral("preview"));
    auto *ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setGeometry(200, 320, 98, 27);
    auto *cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setGeometry(100, 320, 98, 27);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (gLanguage)
        gLanguage->LoadLanguage(this, QStringLiteral("CCustomType"));
    for (QComboBox *b : {startLine, lineType, endLine})
        b->setIconSize(QSize(b->width() * 3 / 4, b->height()));
    // The boxes are filled before the signals are connected, because the first addItem on an empty
    // QComboBox moves its index to 0 and would otherwise redraw the preview during filling.
    createIcon();
    connect(startLine, &QComboBox::currentIndexChanged, this, [this](int i) {
        start = i;
        drawLine();
    });
    connect(endLine, &QComboBox::currentIndexChanged, this, [this](int i) {
        end = i;
        drawLine();
    });
    connect(lineType, &QComboBox::currentIndexChanged, this, [this](int i) {
        style = i;
        drawLine();
    });
    drawLine();
    setModal(true);
    setWindowFlags(Qt::WindowStaysOnTopHint);
}

// Half the box height is used: a box of 121 x 27 gives a 121 x 13 picture with the line from (30,
// 6) to (90, 6), by integer division.
QIcon CCustomType::comboBoxIcon(QComboBox *box, int s, int e, int d)
{
    const QSize size(box->width(), box->height() / 2);
    return QIcon(CLineTypeModule::sample(size, s, e, d, QPointF(size.width() / 4, size.height() / 2),
                                         QPointF(3 * size.width() / 4, size.height() / 2)));
}

// Items are added in order, so the index of an item is its arrow or dash code from 0 to 6 and
// serves as the value without a lookup.
void CCustomType::createIcon()
{
    for (int i = 0; i <= 6; ++i) {
        lineType->addItem(comboBoxIcon(lineType, 0, 0, i), QString());
        startLine->addItem(comboBoxIcon(startLine, i, 0, 0), QString());
        endLine->addItem(comboBoxIcon(endLine, 0, i, 0), QString());
    }
}

// The preview line is slanted: in the 241 x 121 label it runs from (60, 30) to (180, 90).
void CCustomType::drawLine()
{
    const QSize size = viewLabel->size();
    viewLabel->setPixmap(CLineTypeModule::sample(size, start, end, style,
                                                 QPointF(size.width() / 4, size.height() / 4),
                                                 QPointF(3 * size.width() / 4, 3 * size.height() / 4)));
}

QPixmap CCustomType::preview() const
{
    return viewLabel->pixmap();
}

static void presetBox(QComboBox *box, int v, int *field)
{
    // A value outside 0 to 6 deselects the box. The index change runs the connected slot, which
    // stores the index, so field must be assigned afterwards: with v = 9 on a box showing an
    // entry, the slot stores -1 and the assignment puts 9 in its place.
    box->setCurrentIndex(v >= 0 && v <= 6 ? v : -1);
    *field = v;
}

void CCustomType::setStarArrow(int v)
{
    presetBox(startLine, v, &start);
    drawLine();
}

void CCustomType::setEndArrow(int v)
{
    presetBox(endLine, v, &end);
    drawLine();
}

void CCustomType::setLineStyle(int v)
{
    presetBox(lineType, v, &style);
    drawLine();
}

// An empty selection, index -1, is reported as 1, so the getters return 0 to 6 whatever was
// preset.
static int chosen(const QComboBox *box)
{
    const int i = box->currentIndex();
    return i >= 0 && i <= 6 ? i : 1;
}

int CCustomType::getStarArrow() const { return chosen(startLine); }
int CCustomType::getEndArrow() const { return chosen(endLine); }
int CCustomType::getLineStyle() const { return chosen(lineType); }

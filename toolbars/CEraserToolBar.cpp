/*
 * Builds four button strips: eraser kinds, drawing instruments, screen captures and a set of tool
 * launchers. In the first two, a click stores a number in the shared configuration and then asks
 * the manager to set the mouse cursor, while toSetBtnDown goes the other way and presses the
 * button that matches the stored number. The captures and launchers call the manager directly, and
 * the capture settings menu stores where a capture goes. Configuration and manager are checked for
 * null at the moment of use, so the strips can be built before either exists.
 */
#include "toolbars/CEraserToolBar.h"

#include "engine/TGolbalManager.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"
#include "toolbars/ToolBarCommon.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolButton>

static void applyCursor()
{
    if (TGolbalManager *m = ToolBarCommon::manager())
        m->toSetMouseCurosr();
}

CEraserToolBar::CEraserToolBar(QWidget *parent)
    : CButtonStripPage(parent, QStringLiteral("CEraserToolBar"), 280, 28, 2, 27, 2)
{
    // The position in this table is the eraser kind minus one: index 6, ObjectEraser, becomes
    // btnEraser07 and chooses kind 7. Reordering the names would change which button a stored kind
    // presses.
    static const char *icons[10] = {"RoundEraser01", "RoundEraser02", "RoundEraser03", "RectEraser01",
                                    "RectEraser02",  "RectEraser03",  "ObjectEraser",  "RoundSelEraser",
                                    "RectSelEraser", "EraserAll"};
    for (int i = 0; i < 10; ++i) {
        QToolButton *b = addButton(QStringLiteral("btnEraser%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                   QStringLiteral(":/PenToolBar/Eraser/%1.png").arg(QLatin1String(icons[i])),
                                   QSize(20, 20), true);
        b->setWhatsThis(QStringLiteral("0"));
        connect(b, &QToolButton::clicked, this, [this, i] { choose(i + 1); });
    }
    buttons.at(1)->setChecked(true);
    resize(316, 30);
}

void CEraserToolBar::choose(int kind)
{
    if (config)
        config->eraserKind = kind;
    applyCursor();
}

// setChecked does not emit clicked, so showing the stored kind does not run choose again or write
// the configuration.
void CEraserToolBar::toSetBtnDown()
{
    if (!config)
        return;
    const int kind = config->eraserKind;
    // Kind 1 maps to index 0 and kind 10 to index 9. A kind outside that range leaves the pressed
    // button as it was, and the check also keeps at() within the list.
    if (kind >= 1 && kind <= 10)
        buttons.at(kind - 1)->setChecked(true);
}

int CLabelToolToolBar::instrumentOf(int i)
{
    // Entry i belongs to icon i in the constructor, so both tables must change together: index 5
    // pairs TrigonRule60Degree with 66 and index 6 pairs TrigonRule45Degree with 65.
    static const int ids[7] = {60, 61, 62, 63, 64, 66, 65};
    return i >= 0 && i < 7 ? ids[i] : 0;
}

CLabelToolToolBar::CLabelToolToolBar(QWidget *parent)
    : CButtonStripPage(parent, QStringLiteral("CLabelToolToolBar"), 198, 28, 2, 27, 2)
{
    static const char *icons[7] = {"Dimension",  "AngleMark",          "Compasses",         "StraightedgeRule",
                                   "Protractor", "TrigonRule60Degree", "TrigonRule45Degree"};
    for (int i = 0; i < 7; ++i) {
        QToolButton *b = addButton(QStringLiteral("btnLabelTool0%1").arg(i + 1),
                                   QStringLiteral(":/PenToolBar/LabelTool/%1.png").arg(QLatin1String(icons[i])),
                                   QSize(20, 20), true);
        const int id = instrumentOf(i);
        connect(b, &QToolButton::clicked, this, [this, id] { choose(id); });
    }
    buttons.at(0)->setChecked(true);
    resize(218, 32);
}

void CLabelToolToolBar::choose(int instrument)
{
    if (config) {
        config->instrumentKind = instrument;
        config->LoadKindActionIndex(19);
    }
    applyCursor();
}

void CLabelToolToolBar::toSetBtnDown()
{
    if (!config)
        return;
    // The ids do not rise steadily with the index, so the button is searched for rather than
    // computed: 65 is found at i = 6, where 65 - 60 would give 5. An id that no button has leaves
    // the pressed button unchanged.
    for (int i = 0; i < 7; ++i) {
        if (instrumentOf(i) == config->instrumentKind) {
            buttons.at(i)->setChecked(true);
            return;
        }
    }
}

CScreenCapture::CScreenCapture(QWidget *parent)
    : CButtonStripPage(parent, QStringLiteral("CScreenCapture"), 150, 35, 10, 30, 5)
{
    const QSize iconSize(25, 25);
    QToolButton *full = addButton(QStringLiteral("tblFullCapture"), QStringLiteral(":/PenToolBar/ScreenCapture/1.PNG"),
                                  iconSize, true);
    QToolButton *rect = addButton(QStringLiteral("tblRectCapture"), QStringLiteral(":/PenToolBar/ScreenCapture/3.PNG"),
                                  iconSize, true);
    QToolButton *custom = addButton(QStringLiteral("tblCustomCapture"),
                                    QStringLiteral(":/PenToolBar/ScreenCapture/4.PNG"), iconSize, true);
    QToolButton *settings = addButton(QStringLiteral("tblSettingsCapture"),
                                      QStringLiteral(":/PenToolBar/ScreenCapture/5.PNG"), iconSize, true);
    for (QToolButton *b : buttons) {
        b->setText(QStringLiteral("..."));
        b->setCursor(Qt::PointingHandCursor);
    }
    connect(full, &QToolButton::clicked, this, [] {
        if (TGolbalManager *m = ToolBarCommon::manager())
            m->FullCapture_CallBack();
    });
    connect(rect, &QToolButton::clicked, this, [] {
        if (TGolbalManager *m = ToolBarCommon::manager())
            m->RectCapture_CallBack();
    });
    connect(custom, &QToolButton::clicked, this, [] {
        if (TGolbalManager *m = ToolBarCommon::manager())
            m->CustomCapture_CallBack();
    });
    connect(settings, &QToolButton::clicked, this, &CScreenCapture::on_tblSettingsCapture_clicked);
    resize(140, 35);
}

// The menu is built anew on each click, so its texts and ticks follow the current language and
// captureTarget. It lives on the stack and takes its actions with it when the method returns.
void CScreenCapture::on_tblSettingsCapture_clicked()
{
    QMenu menu;
    const QString section = QStringLiteral("CToolBarFrm");
    const auto text = [&](const char *key) {
        return gLanguage ? gLanguage->getLangStr(section, QString::fromLatin1(key), QStringLiteral("???"))
                         : QStringLiteral("???");
    };
    QAction *current = menu.addAction(text("insertCurrentPage"));
    current->setObjectName(QStringLiteral("insertCurrentPage"));
    current->setCheckable(true);
    // A target other than 1 or 2, or a missing configuration, leaves both entries unticked.
    current->setChecked(config && config->captureTarget == 1);
    QAction *next = menu.addAction(text("insertNextPage"));
    next->setObjectName(QStringLiteral("insertNextPage"));
    next->setCheckable(true);
    next->setChecked(config && config->captureTarget == 2);
    connect(current, &QAction::triggered, this, &CScreenCapture::insertCurrentPage);
    connect(next, &QAction::triggered, this, &CScreenCapture::insertNextPage);
    ToolBarCommon::runMenu(&menu, QCursor::pos());
}

void CScreenCapture::insertCurrentPage()
{
    if (config)
        config->captureTarget = 1;
}

void CScreenCapture::insertNextPage()
{
    if (config)
        config->captureTarget = 2;
}

CSpecialTool::CSpecialTool(QWidget *parent)
    : CButtonStripPage(parent, QStringLiteral("CSpecialTool"), OSInfo::isLinkat() ? 165 : 140, 40, 10, 30, 5)
{
    const QSize iconSize(25, 25);
    const auto add = [&](const char *name, const char *icon, std::function<void(TGolbalManager *)> call) {
        QToolButton *b = addButton(QString::fromLatin1(name), QString::fromLatin1(icon), iconSize, false);
        b->setText(QStringLiteral("..."));
        // call is copied into the connection, since the parameter of add is gone before a click
        // arrives.
        connect(b, &QToolButton::clicked, this, [call] {
            if (TGolbalManager *m = ToolBarCommon::manager())
                call(m);
        });
        return b;
    };
    add("tblRandom", ":/MainFormMenuToolBar/26.png", [](TGolbalManager *m) { m->RandomNumberTool_CallBack(); });
    add("tblCalculator", ":/MainFormMenuToolBar/28.png", [](TGolbalManager *m) { m->Calculator_CallBack(); });
    add("tblPixel", ":/MainFormMenuToolBar/29.png", [](TGolbalManager *m) { m->Magnifier_CallBack(); });
    add("tblSoftKeys", ":/MainFormMenuToolBar/27.png", [](TGolbalManager *m) { m->ScreenKeyBoard_CallBack(); });
    QToolButton *web = add("tblWebSearch", ":/Other/LinkWeb.png", [](TGolbalManager *m) { m->WebSearch_CallBack(false); });
    // The web button is created in both cases and hidden outside Linkat, which matches the
    // constructor's choice of 140 instead of 165 for a strip that shows one button less.
    if (!OSInfo::isLinkat())
        web->hide();
    resize(177, 35);
}

// The object context menu of the board: what it offers for a selection,
// that its items run their commands, and that the main window's object
// menus follow the same rules.

#include "WiredBoard.h"

#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "engine/commands/CExportProgress.h"
#include "engine/links/CFrmLinkSet.h"
#include "engine/menus/CMainToolMenu.h"
#include "engine/menus/CPageViewMenu.h"
#include "engine/menus/CRightMenuCtl.h"
#include "engine/preview/CPageName.h"
#include "tests/common/FormLanguageCheck.h"
#include "engine/menus/CRightMenuVars.h"
#include "engine/menus/ModalRun.h"
#include "engine/selection/CGraphicRunType.h"
#include "shell/MenuEnableRules.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace {

// Overriding isAnimation() is enough to make an ordinary pencil stroke count as an animation, so
// no GIF file has to be loaded. The "gu" row relies on this: one such object in the selection
// takes away the level, turn, combination and centre point entries.
struct Gif : FigureContainer
{
    using FigureContainer::FigureContainer;
    bool isAnimation() override { return true; }
};
// Works like Gif but answers for audio and video. The "vu" row shows it is stricter: alignment,
// background and hyperlink entries go as well.
struct Video : FigureContainer
{
    using FigureContainer::FigureContainer;
    bool isAudioVideo() override { return true; }
};

// Press, move and release are played without a painter, so nothing is drawn but the stroke gets
// points from (10,10) to (60,50). Those points must exist before place() calls setRect() on the
// container around it.
Pencil *stroke()
{
    auto *p = new Pencil(4, Qt::red, 0, 0);
    p->toDraw_MouseDown(nullptr, QPointF(10, 10));
    p->toDraw_MouseMove(nullptr, QPointF(40, 30), nullptr);
    p->toDraw_MouseUp(nullptr, QPointF(60, 50));
    return p;
}

// Puts objects on the board's page from a code: u unlocked and selected,
// l locked and selected, k selected with a link, g a selected GIF, v a
// selected video, n an object not selected, b a background object.
void place(WiredBoard &b, const QString &code)
{
    // All objects lie at the same coordinates and are appended in the order of the letters. An
    // empty code adds nothing, which gives the "empty page" row.
    for (QChar ch : code) {
        FigureContainer *c = nullptr;
        // The letters u, l, k, n and b share the plain container and differ only in the flags set
        // below.
        if (ch == 'g')
            c = new Gif(stroke());
        else if (ch == 'v')
            c = new Video(stroke());
        else
            c = new FigureContainer(stroke());
        c->setRect();
        c->setLocked(ch == 'l');
        c->setBackground(ch == 'b');
        if (ch == 'k')
            c->setLinkAttri(1, QStringLiteral("https://example.org"), 0, QStringLiteral(" "));
        b.figures()->append(c);
        // Selection is recorded twice, as a flag on the object and as an entry in the selection
        // list, and the two have to agree. Objects coded n or b stay out of both.
        if (ch != 'n' && ch != 'b') {
            c->setSelected(true);
            b.selection()->append(c);
        }
    }
}

// Lists enabled entries by object name, one submenu level deep, with the submenu's own name before
// its items. A lock submenu with only locking possible yields "LockMenu", "action_Lock".
QStringList enabledItems(QMenu *menu)
{
    QStringList names;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->isEnabled())
            names << a->objectName();
        // Items of a disabled submenu are left out whatever their own state, because the user
        // cannot open it to reach them.
        if (a->menu() && a->isEnabled())
            for (QAction *inner : a->menu()->actions())
                if (inner->isEnabled())
                    names << inner->objectName();
    }
    return names;
}

} // namespace

class TestObjectMenu : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and data row. It drops the menu runner, whose
    // lambda holds a reference to a local list of the test that installed it.
    void cleanup() { ModalRun::setMenuRunner({}); }

    // Each row gives the object code, whether something was copied beforehand, and the full set of
    // names expected to be enabled. Anything missing from the set must be disabled, so a new menu
    // entry usually means touching several rows.
    void enablingFollowsTheSelection_data()
    {
        QTest::addColumn<QString>("objects");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<QStringList>("enabled");
        // These groups hold entries that switch together in the rows below; a submenu's name is
        // listed with its items because enabledItems() reports both.
        const QStringList clip{"action_Copy", "action_Cut", "action_Clone", "action_DelObj", "action_SelAll"};
        const QStringList level{"LevelMenu", "action_BringToFront", "action_SendToBack",
                                "action_UpOneLevel", "action_DownOneLevel"};
        const QStringList align{"AlignMenu", "action_AlignUp", "action_AlignDown", "action_AlignLeft",
                                "action_AlignRight", "action_AlignCenter"};
        const QStringList turn{"TurnMenu", "action_HTurn", "action_VTurn"};
        const QStringList centreShow{"ShowCenterPointMenu", "action_ShowCenterPoint"};

        QTest::newRow("empty page") << "" << false << QStringList();
        // A background object does not count for selecting all, so this row matches the empty
        // page.
        QTest::newRow("background only") << "b" << false << QStringList();
        QTest::newRow("nothing selected") << "nn" << false << QStringList{"action_SelAll"};
        QTest::newRow("nothing selected, clipboard full")
            << "n" << true << QStringList{"action_Paste", "action_SelAll"};
        // With a single object there is nothing to align or combine: the align group is absent,
        // and CombinationMenu opens with neither of its items enabled. The attribute entry appears
        // only in rows with one selected object.
        QTest::newRow("one unlocked")
            << "u" << false
            << clip + level + turn + QStringList{"LockMenu", "action_Lock", "CombinationMenu"}
                   + centreShow
                   + QStringList{"action_MakeBackground", "action_HinkURL", "action_ObjectAttribute"};
        // Mixed lock states enable both locking and unlocking, since each has an object to act on.
        QTest::newRow("one locked, one not")
            << "ul" << false
            << clip + level + align + turn
                   + QStringList{"LockMenu", "action_Lock", "action_UnLock", "CombinationMenu",
                                 "action_Combination"}
                   + centreShow + QStringList{"action_MakeBackground", "action_HinkURL"};
        QTest::newRow("GIF with another")
            << "gu" << false
            << clip + align + QStringList{"LockMenu", "action_Lock", "action_MakeBackground",
                                          "action_HinkURL"};
        QTest::newRow("video with another")
            << "vu" << false << clip + QStringList{"LockMenu", "action_Lock"};
        // Same as the "one unlocked" row plus action_CancelHinkURL, which needs an existing link.
        QTest::newRow("linked object")
            << "k" << false
            << clip + level + turn + QStringList{"LockMenu", "action_Lock", "CombinationMenu"}
                   + centreShow
                   + QStringList{"action_MakeBackground", "action_HinkURL", "action_CancelHinkURL",
                                 "action_ObjectAttribute"};
    }
    void enablingFollowsTheSelection()
    {
        QFETCH(QString, objects);
        QFETCH(bool, clipboard);
        QFETCH(QStringList, enabled);
        WiredBoard b;
        b.manager->Select_CallBack();
        // The clipboard is filled by really copying a temporary object. The selection is then
        // cleaned and the list emptied, so that only the clipboard content carries over; otherwise
        // the extra object would count as part of the row's page.
        if (clipboard) {
            place(b, QStringLiteral("u"));
            b.manager->Copy_CallBack();
            b.manager->toCleanSelect();
            b.figures()->clear();
        }
        place(b, objects);
        CRightMenuCtl ctl(b.manager);
        QStringList got = enabledItems(ctl.getMenu());
        // Both sides are sorted because only membership matters here; layoutAndMissingTexts()
        // checks the order.
        got.sort();
        enabled.sort();
        QCOMPARE(got, enabled);

        // The main window's object menus read the same rules.
        CGraphicRunType analysis(b.manager->getAllFiguresList(), b.manager->getSelFiguresList());
        // The rules are computed a second time from the same two lists, then compared flag by flag
        // with what the context menu worked out. A rule changed on one side only fails here.
        const MenuEnableRules r = MenuEnableRules::compute(analysis, clipboard ? 1 : 0);
        const CRightMenuVars &v = *ctl.getVars();
        QCOMPARE(r.copyCutCloneDelete, v.copyEnabled);
        QCOMPARE(r.paste, v.pasteEnabled);
        QCOMPARE(r.selectAll, v.selectAllEnabled);
        // One flag on the main window's side covers four submenus; the level submenu stands for
        // them in this comparison.
        QCOMPARE(r.levelTurnGroupCentre, v.levelMenuEnabled);
        QCOMPARE(r.alignMenu, v.alignMenuEnabled);
        QCOMPARE(r.lock, v.lockEnabled);
        QCOMPARE(r.unLock, v.unLockEnabled);
        QCOMPARE(r.makeBackground, v.makeBackgroundEnabled);
        QCOMPARE(r.objectAttribute, v.objectAttributeEnabled);
    }

    // A linked object is used because it normally enables both hyperlink entries, so their absence
    // can only come from the window mode. Finding action_Copy rules out a menu that is simply
    // disabled throughout.
    void windowModeOffersNoHyperlink()
    {
        WiredBoard b;
        place(b, QStringLiteral("k"));
        b.config()->windowMode = true;
        CRightMenuCtl ctl(b.manager);
        const QStringList got = enabledItems(ctl.getMenu());
        QVERIFY(got.contains(QStringLiteral("action_Copy")));
        QVERIFY(!got.contains(QStringLiteral("action_HinkURL")));
        QVERIFY(!got.contains(QStringLiteral("action_CancelHinkURL")));
        b.config()->windowMode = false;
    }

    void layoutAndMissingTexts()
    {
        WiredBoard b; // no language file: every text falls back
        CRightMenuCtl ctl(b.manager);
        QStringList order;
        for (QAction *a : ctl.getMenu()->actions())
            order << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        // Separators are recorded as "-", so this pins the grouping as well as the order. Disabled
        // entries count too, as the page is empty.
        QCOMPARE(order, (QStringList{"action_Copy", "action_Cut", "action_Paste", "action_Clone",
                                     "action_DelObj", "action_SelAll", "-", "LevelMenu", "AlignMenu",
                                     "TurnMenu", "LockMenu", "CombinationMenu", "ShowCenterPointMenu",
                                     "-", "action_MakeBackground", "action_HinkURL",
                                     "action_CancelHinkURL", "-", "action_ObjectAttribute"}));
        QMenu *align = ctl.getMenu()->findChild<QMenu *>(QStringLiteral("AlignMenu"));
        QVERIFY(align);
        QCOMPARE(align->title(), QStringLiteral("AlignMenu???"));
    }

    void everyPopUpAndDialogInEachLanguage()
    {
        WiredBoard b(WiredBoard::WithLanguage);
        place(b, QStringLiteral("u"));
        QStringList missing;
        // The language is global state. It is put back before the final check, because a failing
        // QVERIFY2 returns at once and would leave later tests in the last language tried.
        const int original = gLanguage->getLangID();
        for (int id : FormLanguageCheck::languageIds()) {
            gLanguage->setLangID(id);
            // Failures are gathered with the language id in front instead of stopping at the
            // first, so one run reports every gap.
            auto note = [&missing, id](const QStringList &found) {
                for (const QString &m : found)
                    missing << QString::number(id) + QStringLiteral(": ") + m;
            };
            // Menus and dialogs are created afresh inside the loop, after the language is
            // switched, so that their texts are looked up in that language.
            CRightMenuCtl objects(b.manager);
            note(FormLanguageCheck::missingTexts(objects.getMenu()));
            // Submenus are widgets of their own and are checked one by one.
            for (QMenu *sub : objects.getMenu()->findChildren<QMenu *>())
                note(FormLanguageCheck::missingTexts(sub));
            CPageViewMenu pages(b.manager);
            pages.createAction();
            note(FormLanguageCheck::missingTexts(&pages));
            CMainToolMenu files(nullptr, b.manager);
            files.createAction();
            note(FormLanguageCheck::missingTexts(&files));
            CFrmLinkSet link(b.manager->getBoardPageAttri(), nullptr);
            note(FormLanguageCheck::missingTexts(&link));
            CEditPageName name(nullptr);
            note(FormLanguageCheck::missingTexts(&name));
            CExportProgress exporting(QStringLiteral("lesson.pdf"));
            note(FormLanguageCheck::missingTexts(&exporting));
        }
        gLanguage->setLangID(original);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }

    // Follows the whole path: the event reaches the canvas, the menu goes to the runner, the
    // runner triggers deletion, and the page loses the selected object only.
    void rightClickOnTheBoardRunsTheChosenCommand()
    {
        WiredBoard b;
        b.manager->Select_CallBack();
        place(b, QStringLiteral("un"));
        b.manager->setFigureList(b.figures(), b.selection());
        QStringList offered;
        // Stands in for the modal menu, which would otherwise wait for a user. Like QMenu::exec(),
        // it triggers the chosen action and also returns it; the trigger comes after the loop,
        // once all names are collected.
        ModalRun::setMenuRunner([&offered](QMenu *menu, const QPoint &) -> QAction * {
            QAction *chosen = nullptr;
            for (QAction *a : menu->actions()) {
                if (a->isEnabled() && !a->isSeparator())
                    offered << a->objectName();
                if (a->objectName() == QLatin1String("action_DelObj"))
                    chosen = a;
            }
            if (chosen)
                chosen->trigger();
            return chosen;
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 30));
        QCoreApplication::sendEvent(&b.main, &event);
        // The attribute entry being offered shows that the menu saw exactly the one selected
        // object.
        QVERIFY2(offered.contains(QStringLiteral("action_ObjectAttribute")), qPrintable(offered.join(',')));
        // Two objects were placed, u and n. One is left, and the next check shows it is the
        // unselected one.
        QCOMPARE(b.figures()->size(), 1);
        QVERIFY(!b.figures()->first()->getSelected());
    }
};

QTEST_MAIN(TestObjectMenu)
#include "tst_objectmenu.moc"

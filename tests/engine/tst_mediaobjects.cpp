#include "WiredBoard.h"

#include "document/CFileSave.h"
#include "document/Symbol.h"
#include "document/TPageAttr.h"
#include "engine/CUnDoReDo.h"
#include "engine/TAcionCategory.h"
#include "engine/menus/ModalRun.h"
#include "engine/tools/TSelectionAction.h"
#include "engine/tools/TSourceLibAction.h"
#include "instruments/Animation.h"
#include "document/RenderQueue.h"
#include "instruments/MediaPlay.h"
#include "tests/common/HostilePictures.h"
#include "tests/common/MediaFixtures.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Counts the menus the board would open, opening none, until the answer is
// dropped.
auto countMenus(int *menus)
{
    ModalRun::setMenuRunner([menus](QMenu *, const QPoint &) -> QAction * {
        ++*menus;
        return nullptr;
    });
    return qScopeGuard([] { ModalRun::setMenuRunner({}); });
}

// Puts `figure` on the board's page, moved by (x, y) from where it was made.
template <typename Figure>
Figure *placed(WiredBoard &b, Figure *figure, qreal x, qreal y)
{
    figure->setRect();
    figure->toMove(x, y);
    b.figures()->append(figure);
    return figure;
}

class TestMediaObjects : public QObject
{
    Q_OBJECT
private slots:
    // The copy lives in the clipboard after the board and its canvas are
    // gone; its label went with the canvas and must not be freed again.
    void gifCopiedPastedUndoneAndClosed()
    {
        QTemporaryDir dir;
        const QString gif = MediaFixtures::animatedGif(dir.filePath(QStringLiteral("a.gif")));
        QVERIFY(!gif.isEmpty());
        {
            WiredBoard b;
            b.manager->Select_CallBack();
            auto *a = new Animation(gif, 100, 100);
            a->setRect();
            QCOMPARE(a->getFoLabel()->parentWidget(), &b.main);
            b.figures()->append(a);
            b.manager->getUnDoReDo()->toAddOneUnDoReDo(b.figures());
            b.selection()->append(a);
            a->setSelected(true);
            b.manager->Copy_CallBack();
            b.manager->Paste_CallBack();
            QCOMPARE(b.figures()->size(), 2);
            QVERIFY(b.figures()->last()->isAnimation());
            b.manager->UnDo_CallBack();
            b.manager->ReDo_CallBack();
            b.manager->UnDo_CallBack();
            QCOMPARE(b.figures()->size(), 1);
            QVERIFY(b.figures()->first()->isAnimation());
            // The restored copy plays on the board, not hidden.
            auto *restored = static_cast<Animation *>(b.figures()->first());
            QVERIFY(restored->getFoLabel()->isVisibleTo(&b.main));
        }
    }

    // Once the object is selected, a click anywhere on its badge opens its
    // player, and never the object menu.
    void badgeOpensThePlayerFromEveryPart_data()
    {
        QTest::addColumn<bool>("flash");
        QTest::addColumn<QPointF>("where"); // within the drawn badge, 0..1 each way
        // Selected by a click on the badge itself and clicked again at once:
        // the second press then arrives only as a double click.
        QTest::addColumn<bool>("quick");
        const QList<QPair<const char *, QPointF>> spots = {
            {"top left", QPointF(0, 0)}, {"top right", QPointF(1, 0)}, {"bottom left", QPointF(0, 1)},
            {"bottom right", QPointF(1, 1)}, {"centre", QPointF(0.5, 0.5)}};
        for (bool quick : {false, true})
            for (bool flash : {false, true})
                for (const auto &spot : spots)
                    QTest::addRow("%s %s%s", flash ? "flash" : "video", spot.first, quick ? " quick" : "")
                        << flash << spot.second << quick;
    }
    void badgeOpensThePlayerFromEveryPart()
    {
        QFETCH(bool, flash);
        QFETCH(QPointF, where);
        QFETCH(bool, quick);
        QTemporaryDir dir;
        const QString file = dir.filePath(flash ? QStringLiteral("a.swf") : QStringLiteral("clip.avi"));
        QFile(file).open(QIODevice::WriteOnly);
        WiredBoard b;
        b.main.show();
        b.manager->Select_CallBack();
        MediaPlay *media = placed(b, flash ? static_cast<MediaPlay *>(new FlashPlay(file, 0, 0))
                                           : new AudioVideoPlay(file, 0, 0),
                                  150, 120);
        int menus = 0;
        auto restore = countMenus(&menus);

        // The badge as it is drawn: its picture's size in the frame's
        // bottom-left corner; the points lie half a pixel inside it.
        const QRectF frame = media->getMySizeRect1();
        const QSize badge = QPixmap(flash ? QStringLiteral(":/Other/LinkFlash.png")
                                          : QStringLiteral(":/Other/LinkVideo.png"))
                                .size();
        QVERIFY(!badge.isEmpty());
        const QRectF drawn(frame.left(), frame.bottom() - badge.height(), badge.width(), badge.height());
        const QPointF at(drawn.left() + 0.5 + where.x() * (drawn.width() - 1),
                         drawn.top() + 0.5 + where.y() * (drawn.height() - 1));

        b.click(quick ? at : frame.center());
        QVERIFY(media->getSelected());
        QVERIFY(!media->getPlayer());
        if (quick) {
            b.send(QEvent::MouseButtonDblClick, at);
            b.send(QEvent::MouseButtonRelease, at);
        } else {
            b.click(at);
        }
        QCOMPARE(menus, 0);
        QVERIFY(media->getPlayer());
        QVERIFY(media->getPlayer()->isVisible());
        QCOMPARE(media->getPlayer()->geometry(), frame.toRect());
    }

    // The pop-up icon of an ordinary selected object still opens the
    // object menu, also beside a media object whose badge opens its player.
    void popUpIconStillOpensTheObjectMenu()
    {
        QTemporaryDir dir;
        const QString avi = dir.filePath(QStringLiteral("clip.avi"));
        QFile(avi).open(QIODevice::WriteOnly);
        WiredBoard b;
        b.main.show();
        b.manager->Select_CallBack();
        auto *video = placed(b, new AudioVideoPlay(avi, 0, 0), 300, 100);
        auto *symbol = placed(b,
                              new FigureContainer(new Symbol(QStringLiteral("A"), Qt::red, Qt::red,
                                                             QFont(QStringLiteral("DejaVu Sans"), 40), 1, 1)),
                              60, 60);
        int menus = 0;
        auto restore = countMenus(&menus);
        b.click(symbol->getMySizeRect1().center());
        QVERIFY(symbol->getSelected());
        b.click(symbol->getCirclePoint(3));
        QCOMPARE(menus, 1);
        QVERIFY(!video->getPlayer());
    }

    // A library drag ending on the board: the point arrives in screen
    // coordinates; kind 18 places the resource file, any other kind a symbol.
    void paintResource_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("picture");
        QTest::newRow("resource item") << 18 << true;
        QTest::newRow("symbol") << 25 << false;
        QTest::newRow("decorative line drops a symbol") << 8 << false;
    }
    void paintResource()
    {
        QFETCH(int, kind);
        QFETCH(bool, picture);
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("p.png"));
        QImage(30, 20, QImage::Format_RGB32).save(png, "PNG");
        WiredBoard b;
        b.main.move(40, 30);
        b.config()->resourceFilePath = png;
        b.config()->symbolText = QStringLiteral("A");
        b.config()->symbolFont = QFont(QStringLiteral("DejaVu Sans"), 40);
        b.config()->LoadKindActionIndex(kind);
        QCOMPARE(b.config()->lastDrawKind, kind);
        const QPoint global = b.main.mapToGlobal(QPoint(120, 80));
        b.manager->paintResource(global.x(), global.y());
        QCOMPARE(b.figures()->size(), 1);
        FigureContainer *c = b.figures()->first();
        QCOMPARE(c->isPhotoGraph(), picture);
        if (picture)
            QCOMPARE(c->getMySizeRect1().topLeft(), QPointF(120, 80));
        else
            QVERIFY(c->getMySizeRect1().contains(QPointF(125, 85)));
        TAcionCategory *actions = b.main.getAcionCategory();
        QVERIFY(actions->getAction() == actions->getSelectionAction());
    }

    // A blank page and a click on nothing close the players a page left
    // open (a closed player is gone) and hide the animations of the page left.
    void playersClosedByUndoPageAndEmptyClick()
    {
        QTemporaryDir dir;
        const QString gif = MediaFixtures::animatedGif(dir.filePath(QStringLiteral("a.gif")));
        const QString avi = dir.filePath(QStringLiteral("clip.avi"));
        QFile(avi).open(QIODevice::WriteOnly);
        WiredBoard b;
        b.main.show();
        b.manager->Select_CallBack();
        auto *video = placed(b, new AudioVideoPlay(avi, 0, 0), 300, 200);
        auto *anim = new Animation(gif, 10, 10);
        anim->setRect();
        b.figures()->append(anim);

        video->setVisible(true, 300, 200);
        QVERIFY(video->getPlayer() && video->getPlayer()->isVisible());
        b.click(QPointF(700, 550)); // nothing there
        QVERIFY(!video->getPlayer());

        video->setVisible(true, 300, 200);
        QVERIFY(anim->getFoLabel()->isVisible());
        TPageAttr *left = b.manager->getBoardPageAttri();
        b.manager->BlankPage_CallBack();
        QVERIFY(b.manager->getBoardPageAttri() != left);
        QVERIFY(!video->getPlayer());
        QVERIFY(!anim->getVisible());
        QVERIFY(!anim->getFoLabel()->isVisible());
    }

    // Turning the page hides the animations of the page left and shows
    // those of the page shown.
    void pageChangeHidesTheOtherPagesAnimations()
    {
        QTemporaryDir dir;
        const QString gif = MediaFixtures::animatedGif(dir.filePath(QStringLiteral("a.gif")));
        WiredBoard b;
        b.main.show();
        auto *first = new Animation(gif, 10, 10);
        first->setRect();
        b.figures()->append(first);
        QVERIFY(first->getFoLabel()->isVisible());

        auto *second = new TPageAttr(QColor(Qt::white));
        b.pages()->AddPage(second);
        auto *other = new Animation(gif, 50, 50);
        other->setRect();
        other->setVisible(false);
        second->getFCList()->append(other);
        b.pages()->setCurrent(1);
        b.manager->SetNowPageAttri(second);
        QVERIFY(!first->getVisible());
        QVERIFY(!first->getFoLabel()->isVisible());
        QVERIFY(other->getVisible());
        QVERIFY(other->getFoLabel()->isVisible());
    }

    // The page left can be gone by the time the new page is handed over
    // (deleted from the thumbnails): only the new page's media are touched.
    void pageChangeAfterTheOldPageWasDeleted()
    {
        QTemporaryDir dir;
        const QString gif = MediaFixtures::animatedGif(dir.filePath(QStringLiteral("a.gif")));
        WiredBoard b;
        auto *second = new TPageAttr(QColor(Qt::white));
        b.pages()->AddPage(second);
        auto *anim = new Animation(gif, 5, 5);
        anim->setRect();
        anim->setVisible(false);
        second->getFCList()->append(anim);
        b.pages()->DeletePage(0);
        b.pages()->setCurrent(0);
        b.manager->SetNowPageAttri(second);
        QCOMPARE(b.manager->getBoardPageAttri(), second);
        QVERIFY(anim->getVisible());
    }

    void resourceToolInsertsByExtension()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("p.PNG"));
        QImage(30, 20, QImage::Format_RGB32).save(png, "PNG");
        const QString avi = dir.filePath(QStringLiteral("clip.avi"));
        QFile(avi).open(QIODevice::WriteOnly);
        WiredBoard b;
        TAcionCategory *actions = b.main.getAcionCategory();

        b.config()->LoadKindActionIndex(18);
        QVERIFY(actions->getAction() == actions->getSourceLibAction());
        b.config()->resourceFilePath = png;
        b.click(QPointF(100, 50));
        QCOMPARE(b.figures()->size(), 1);
        QVERIFY(b.figures()->first()->isPhotoGraph());
        QCOMPARE(b.figures()->first()->getMySizeRect1().topLeft(), QPointF(100, 50));
        // Back to selection after one item.
        QVERIFY(actions->getAction() == actions->getSelectionAction());

        b.config()->LoadKindActionIndex(18);
        b.config()->resourceFilePath = avi;
        b.click(QPointF(200, 60));
        QCOMPARE(b.figures()->size(), 2);
        QVERIFY(b.figures()->last()->isAudioVideo());
        QCOMPARE(static_cast<MediaPlay *>(b.figures()->last())->getPosition(), QPointF(200, 60));

        b.config()->LoadKindActionIndex(18);
        b.config()->resourceFilePath = dir.filePath(QStringLiteral("gone.png"));
        b.click(QPointF(10, 10));
        QCOMPARE(b.figures()->size(), 2);
        QVERIFY(actions->getAction() == actions->getSelectionAction());
    }

    // A lesson template dropped on the board: its pages follow the current
    // page, named with the moment they came, and the last becomes current
    // with a fresh history.
    void templateInsertsItsPages()
    {
        QTemporaryDir dir;
        const QString cdf = dir.filePath(QStringLiteral("lesson.cdf"));
        {
            TPageAttrList source;
            for (int i = 0; i < 2; ++i)
                source.AddPage(new TPageAttr(Qt::white));
            CFileSave saver;
            saver.toSetPageList(&source);
            QVERIFY(saver.toSaveCDF(cdf));
        }
        WiredBoard b;
        TPageAttr *first = b.manager->getBoardPageAttri();
        b.manager->BlankPage_CallBack();
        b.pages()->setCurrent(0);
        b.manager->SetNowPageAttri(first);
        QCOMPARE(b.pages()->getCount(), 2);
        b.figures()->append(new FigureContainer(new Symbol(QStringLiteral("A"), Qt::red, Qt::red,
                                                           QFont(), 1, 1)));
        b.manager->toAddOnUndo();
        QCOMPARE(b.undoCount(), 1);
        b.ui.records.clear();

        b.config()->LoadKindActionIndex(18);
        b.config()->resourceFilePath = cdf;
        b.click(QPointF(100, 100));

        QCOMPARE(b.pages()->getCount(), 4);
        QCOMPARE(b.pages()->getCurrent(), 2);
        QCOMPARE(b.manager->getBoardPageAttri(), b.pages()->getPageAttr(2));
        QCOMPARE(b.pages()->getPageAttr(0), first);
        const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
        int announced = 0;
        for (const RUIMSG &m : b.ui.records) {
            if (m.target == 4 && m.code == 22)
                ++announced;
        }
        QCOMPARE(announced, 2);
        for (int i = 1; i <= 2; ++i)
            QVERIFY2(stamp.match(b.pages()->getPageAttr(i)->getPageName()).hasMatch(),
                     qPrintable(b.pages()->getPageAttr(i)->getPageName()));
        // The page shown starts its own history; this template's pages are
        // blank, and so is its floor.
        QCOMPARE(b.undoCount(), 0);
        QVERIFY(b.manager->getUnDoReDo()->holdsHistoryOf(b.figures()));
        QVERIFY(b.pages()->getSaveed());
        TAcionCategory *actions = b.main.getAcionCategory();
        QVERIFY(actions->getAction() == actions->getSelectionAction());

        // A file that is not a lesson inserts nothing.
        QFile junk(dir.filePath(QStringLiteral("junk.cdf")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a lesson");
        junk.close();
        b.config()->LoadKindActionIndex(18);
        b.config()->resourceFilePath = junk.fileName();
        b.click(QPointF(100, 100));
        QCOMPARE(b.pages()->getCount(), 4);
        QCOMPARE(b.pages()->getCurrent(), 2);
    }

    void symbolToolPlacesWithoutUndo()
    {
        WiredBoard b;
        TAcionCategory *actions = b.main.getAcionCategory();
        b.config()->LoadKindActionIndex(25);
        QVERIFY(actions->getAction() == actions->getCharAction());
        b.config()->symbolText = QStringLiteral("\u2605");
        b.config()->symbolColor1 = Qt::red;
        b.config()->symbolColor2 = Qt::yellow;
        b.config()->symbolFont = QFont(QStringLiteral("DejaVu Sans"), 40);
        const int undo = b.undoCount();
        b.send(QEvent::MouseButtonPress, QPointF(300, 200));
        QCOMPARE(b.figures()->size(), 1);
        QCOMPARE(b.undoCount(), undo);
        QVERIFY(actions->getAction() == actions->getSelectionAction());
    }

    // A lesson whose third page holds an animation of big frames, opened on
    // its first page: nothing of it is decoded and no timer runs until its
    // page is shown; then its frames come from the render queue, never made
    // on the board's thread; leaving the page stops it.
    void animationPlaysOnlyWhileItsPageIsShown()
    {
        QTemporaryDir dir;
        const QString gifPath = dir.filePath(QStringLiteral("big.gif"));
        {
            QFile file(gifPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(HostilePictures::gifAnimation(16, 1, 1, 4000, 4000));
        }
        const QString lesson = dir.filePath(QStringLiteral("lesson.cdf"));
        {
            TPageAttrList source;
            for (int i = 0; i < 3; ++i)
                source.AddPage(new TPageAttr(Qt::white));
            auto *anim = new Animation(gifPath, 40, 40);
            anim->setRect();
            anim->toExtend(-3600, -3700); // 400 x 300 on the page
            source.getPageAttr(2)->getFCList()->append(anim);
            CFileSave saver;
            saver.toSetPageList(&source);
            QVERIFY(saver.toSaveCDF(lesson));
        }
        RenderQueue::instance().clear();
        const int madeBefore = Animation::framesMade();
        WiredBoard b;
        b.main.show();
        QVERIFY(b.manager->toOpenCdfFile(lesson));
        QCOMPARE(b.pages()->getCount(), 3);
        TPageAttr *first = b.pages()->getPageAttr(0);
        TPageAttr *third = b.pages()->getPageAttr(2);
        QCOMPARE(b.manager->getBoardPageAttri(), first);
        QCOMPARE(third->getFCList()->size(), 1);
        auto *anim = static_cast<Animation *>(third->getFCList()->first());
        QVERIFY(anim->isAnimation());
        QTest::qWait(300);
        QVERIFY(!anim->isPlaying());
        QCOMPARE(Animation::framesMade(), madeBefore);

        b.pages()->setCurrent(2);
        b.manager->SetNowPageAttri(third);
        QVERIFY(anim->isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(anim->currentFrame() >= 3, 60000);
        QVERIFY(Animation::framesMade() > madeBefore);
        QCOMPARE(Animation::framesMadeOnBoardThread(), 0);

        b.pages()->setCurrent(0);
        b.manager->SetNowPageAttri(first);
        QVERIFY(!anim->isPlaying());
        QVERIFY(RenderQueue::instance().waitForIdle(60000));
        const int madeLeft = Animation::framesMade();
        QTest::qWait(300);
        QCOMPARE(Animation::framesMade(), madeLeft);
    }
};

QTEST_MAIN(TestMediaObjects)
#include "tst_mediaobjects.moc"

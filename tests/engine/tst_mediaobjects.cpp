#include "WiredBoard.h"

#include "document/TPageAttr.h"
#include "engine/CUnDoReDo.h"
#include "engine/TAcionCategory.h"
#include "instruments/Animation.h"
#include "tests/common/MediaFixtures.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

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
        }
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
};

QTEST_MAIN(TestMediaObjects)
#include "tst_mediaobjects.moc"

#include "WiredBoard.h"

#include "document/TPageAttr.h"
#include "engine/CUnDoReDo.h"
#include "engine/TAcionCategory.h"
#include "engine/tools/TSelectionAction.h"
#include "engine/tools/TSourceLibAction.h"
#include "instruments/Animation.h"
#include "instruments/MediaPlay.h"
#include "tests/common/MediaFixtures.h"

#include <QImage>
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
};

QTEST_MAIN(TestMediaObjects)
#include "tst_mediaobjects.moc"

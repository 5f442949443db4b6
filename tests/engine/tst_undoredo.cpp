#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "engine/CUnDoReDo.h"

#include <QTest>

// Undo works on whole snapshots of a page's object list. Each "state" here is
// a list whose objects carry the state's number as their pen width, so a
// restored list tells which snapshot it came from.
class TestUnDoReDo : public QObject
{
    Q_OBJECT

    static FigureContainer *object(int tag)
    {
        return new FigureContainer(new Pencil(tag, Qt::black, 0, 0));
    }
    static int tagOf(FigureContainer *c)
    {
        auto *pencil = dynamic_cast<Pencil *>(c->getBaseFigure(false));
        return pencil ? pencil->getPenWidth() : -1;
    }
    // The page after change n holds the objects 1..n.
    static void change(QList<FigureContainer *> &page, CUnDoReDo &undo)
    {
        page.append(object(int(page.size()) + 1));
        undo.toAddOneUnDoReDo(&page);
    }
    static QList<int> tags(const QList<FigureContainer *> &page)
    {
        QList<int> t;
        for (FigureContainer *c : page)
            t << tagOf(c);
        return t;
    }

private slots:
    void emptyStore()
    {
        CUnDoReDo undo;
        QList<FigureContainer *> page;
        QVERIFY(!undo.getCanUnDo());
        QVERIFY(!undo.getCanReDo());
        QVERIFY(!undo.toGetFront(&page));
        QVERIFY(!undo.toGetNext(&page));
        QCOMPARE(undo.getIndex(), -1);
    }

    void firstChangeOfNewDocumentUndoesToEmpty()
    {
        CUnDoReDo undo;
        QList<FigureContainer *> page;
        change(page, undo);
        QCOMPARE(undo.getCount(), 1);
        QVERIFY(undo.getCanUnDo());
        QVERIFY(!undo.toGetFront(&page));
        QVERIFY(page.isEmpty());
        QVERIFY(undo.getCanReDo());
        QVERIFY(!undo.toGetNext(&page));
        QCOMPARE(tags(page), QList<int>{1});
    }

    void onlyTheLastThirtyStatesRemain()
    {
        CUnDoReDo undo;
        QList<FigureContainer *> page;
        for (int i = 0; i < 31; ++i)
            change(page, undo);
        QCOMPARE(undo.getCount(), CUnDoReDo::MaxCount);
        QCOMPARE(undo.getIndex(), 29);
        // The oldest (one object) is gone: the first snapshot holds two.
        QCOMPARE(undo.getSnapshot(0)->size(), 2);
        int undos = 0;
        while (undo.getCanUnDo() && undo.getIndex() > 0) {
            undo.toGetFront(&page);
            ++undos;
        }
        QCOMPARE(undos, 29);
        QCOMPARE(tags(page), (QList<int>{1, 2}));
        // One more step goes before the first snapshot: the page is empty.
        undo.toGetFront(&page);
        QVERIFY(page.isEmpty());
        qDeleteAll(page);
    }

    void newChangeAfterUndosGoesToTheEnd()
    {
        // Seed, three changes, two undos, a fourth change, two undos.
        CUnDoReDo undo;
        QList<FigureContainer *> page{object(100)};
        undo.toAddOneUnDoReDo(&page); // the page as it was found
        for (int tag : {1, 2, 3}) {
            page.append(object(tag));
            undo.toAddOneUnDoReDo(&page);
        }
        QCOMPARE(undo.getIndex(), 3);
        undo.toGetFront(&page);
        QVERIFY(undo.toGetFront(&page));
        QCOMPARE(undo.getIndex(), 1);
        QCOMPARE(tags(page), (QList<int>{100, 1}));

        page.append(object(4));
        undo.toAddOneUnDoReDo(&page);
        QCOMPARE(undo.getCount(), 5);
        QCOMPARE(undo.getIndex(), 4);
        QVERIFY(!undo.getCanReDo());

        undo.toGetFront(&page);
        QCOMPARE(tags(page), (QList<int>{100, 1, 2, 3}));
        undo.toGetFront(&page);
        QCOMPARE(tags(page), (QList<int>{100, 1, 2}));
        QVERIFY(undo.toGetNext(&page));
        QCOMPARE(tags(page), (QList<int>{100, 1, 2, 3}));
        qDeleteAll(page);
    }

    void restoresFreshCopies()
    {
        CUnDoReDo undo;
        QList<FigureContainer *> page{object(7)};
        undo.toAddOneUnDoReDo(&page);
        QVERIFY(page.first() != undo.getSnapshot(0)->first());
        undo.getIndexRecord(0, &page);
        QCOMPARE(tags(page), QList<int>{7});
        QVERIFY(page.first() != undo.getSnapshot(0)->first());
        // Out of range rebuilds to an empty list and changes nothing else.
        undo.getIndexRecord(5, &page);
        QVERIFY(page.isEmpty());
        QCOMPARE(undo.getIndex(), 0);
    }

    void deleteOneKeepsIndexInStep()
    {
        CUnDoReDo undo;
        QList<FigureContainer *> page;
        for (int i = 0; i < 3; ++i)
            change(page, undo);
        undo.toDelOneUnDoReDo(-1);
        undo.toDelOneUnDoReDo(3);
        QCOMPARE(undo.getCount(), 3);
        undo.toDelOneUnDoReDo(0);
        QCOMPARE(undo.getCount(), 2);
        QCOMPARE(undo.getIndex(), 1);
        undo.ClearAllUnDoReDo();
        QCOMPARE(undo.getCount(), 0);
        QCOMPARE(undo.getIndex(), -1);
        qDeleteAll(page);
    }
};

QTEST_MAIN(TestUnDoReDo)
#include "tst_undoredo.moc"

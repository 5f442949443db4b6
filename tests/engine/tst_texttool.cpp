#include "WiredBoard.h"

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/StringText.h"
#include "engine/TAcionCategory.h"
#include "engine/tools/TSelectionAction.h"
#include "engine/tools/TTextEditAction.h"
#include "instruments/CFontToolBar.h"
#include "instruments/CTextEditForm.h"
#include "services/OSInfo.h"

#include <QPicture>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

struct Board : WiredBoard
{
    TTextEditAction *tool() { return main.getAcionCategory()->getTextEditAction(); }
    CTextEditForm *editor() { return tool()->getEditor(); }
    int records(bool replace)
    {
        int n = 0;
        for (CBasicWork *w : *log())
            n += (replace ? dynamic_cast<CWorkReplace *>(w) != nullptr
                          : dynamic_cast<CWorkCreate *>(w) != nullptr);
        return n;
    }
    StringText *textAt(int i)
    {
        return static_cast<StringText *>(figures()->at(i)->getABFList().first());
    }
};

} // namespace

class TestTextTool : public QObject
{
    Q_OBJECT
private slots:
    // Over the desktop the editor and its bar are children of the hosting
    // canvas, placed in its coordinates at the click.
    void windowModeHostsTheEditor()
    {
        Board b;
        QWidget host;
        host.setGeometry(50, 40, 900, 700);
        b.main.move(0, 0);
        CTextEditForm::windowModeCanvas = [&host] { return &host; };
        // Hosting is the window kind of the Linkat systems.
        const bool linkat = OSInfo::FiLinuxStyle;
        OSInfo::FiLinuxStyle = true;
        b.manager->Text_CallBack();
        b.click(QPointF(120, 80));
        QVERIFY(b.editor());
        QCOMPARE(b.editor()->parentWidget(), &host);
        QCOMPARE(b.editor()->fontToolBar()->parentWidget(), &host);
        QCOMPARE(b.editor()->pos(), host.mapFromGlobal(b.main.mapToGlobal(QPoint(120, 80))));
        const QRect e = b.editor()->geometry();
        const QRect bar = b.editor()->fontToolBar()->geometry();
        QCOMPARE(bar.bottom() + 1 + 30, e.top());
        b.tool()->toEndTextEdit();
        CTextEditForm::windowModeCanvas = nullptr;
        OSInfo::FiLinuxStyle = linkat;
    }

    void clickTypeClickCreatesOneText()
    {
        Board b;
        b.manager->Text_CallBack();
        QVERIFY(b.main.getAcionCategory()->getAction() == b.tool());
        b.click(QPointF(120, 80));
        QVERIFY(b.editor());
        QVERIFY(b.editor()->isVisible());
        // On the board the editor and its bar are windows of their own.
        QVERIFY(b.editor()->isWindow());
        QVERIFY(b.editor()->fontToolBar()->isWindow());
        QVERIFY(b.editor()->fontToolBar()->windowFlags() & Qt::FramelessWindowHint);
        const int undo = b.undoCount();
        b.editor()->setBold(true);
        b.editor()->setFontColor(QColor(255, 0, 0));
        QTest::keyClicks(b.editor()->textEdit(), QStringLiteral("abc"));
        b.ui.log.clear();
        b.click(QPointF(400, 400));
        QVERIFY(!b.editor());
        QCOMPARE(b.figures()->size(), 1);
        QVERIFY(b.figures()->first()->isTextString());
        QCOMPARE(b.undoCount(), undo + 1);
        QCOMPARE(b.records(false), 1);
        QVERIFY(b.ui.log.join(QLatin1Char('|')).contains(QStringLiteral("msg 4,11,")));
        StringText *t = b.textAt(0);
        QCOMPARE(QPointF(t->getRectF(0).topLeft()), QPointF(120, 80));
        QVERIFY(t->getHtmlStr().contains(QStringLiteral("font-weight:700")));
        QVERIFY(t->getPicture()->boundingRect().width() > 20);

        // Saved and reopened, the text keeps its formatting and its size.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("text.cdf"));
        CFileSave save;
        save.toSetPageList(b.pages());
        QVERIFY(save.toSaveCDF(path));
        TPageAttrList opened;
        QString password;
        QVERIFY(CFileOpen::readDocument(path, &opened, &password));
        FigureContainer *c = opened.getPageAttr(0)->getFCList()->first();
        QVERIFY(c->isTextString());
        auto *read = static_cast<StringText *>(c->getABFList().first());
        QCOMPARE(read->getHtmlStr(), t->getHtmlStr());
        QCOMPARE(read->getSizeEditFrm(), t->getSizeEditFrm());
        QCOMPARE(read->getPicture()->boundingRect(), t->getPicture()->boundingRect());
        CTextEditForm again;
        again.setHtmlStr(read->getHtmlStr());
        QTextCursor cursor(again.textEdit()->document());
        cursor.setPosition(1);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
    }

    void blankTextIsDropped()
    {
        Board b;
        b.manager->Text_CallBack();
        b.click(QPointF(120, 80));
        const int undo = b.undoCount();
        QTest::keyClicks(b.editor()->textEdit(), QStringLiteral("  "));
        QTest::keyClick(b.editor()->textEdit(), Qt::Key_Return);
        QTest::keyClicks(b.editor()->textEdit(), QStringLiteral(" "));
        b.click(QPointF(300, 300));
        QVERIFY(!b.editor());
        QCOMPARE(b.figures()->size(), 0);
        QCOMPARE(b.undoCount(), undo);
        QCOMPARE(b.records(false), 0);
    }

    void anotherToolCommitsTheText()
    {
        Board b;
        b.manager->Text_CallBack();
        b.click(QPointF(50, 50));
        QTest::keyClicks(b.editor()->textEdit(), QStringLiteral("x"));
        b.manager->Ruler_CallBack();
        QVERIFY(!b.editor());
        QCOMPARE(b.figures()->size(), 1);
    }

    void doubleClickEditsAgainAndKeepsRotation()
    {
        Board b;
        b.manager->Text_CallBack();
        b.click(QPointF(100, 100));
        QTest::keyClicks(b.editor()->textEdit(), QStringLiteral("one"));
        b.click(QPointF(500, 500));
        FigureContainer *c = b.figures()->first();
        c->toRotate(0.5f);
        c->setRect();
        const float angle = c->getAngle();
        const int width = int(b.textAt(0)->getPicture()->boundingRect().width());

        // The selection tool opens the editor on a double click of the text.
        b.manager->Select_CallBack();
        const QPointF centre = c->getCenterPoint();
        b.click(centre);
        QCOMPARE(b.selection()->size(), 1);
        b.send(QEvent::MouseButtonDblClick, centre);
        QVERIFY(b.editor());
        QCOMPARE(b.editor()->getTextStr(), QStringLiteral("one"));
        QTextCursor end = b.editor()->textEdit()->textCursor();
        end.movePosition(QTextCursor::End);
        b.editor()->textEdit()->setTextCursor(end);
        QTest::keyClicks(b.editor()->textEdit(), QStringLiteral(" two three"));
        const int undo = b.undoCount();
        b.manager->toEndTextEdit();
        QVERIFY(!b.editor());
        QCOMPARE(b.figures()->size(), 1);
        QCOMPARE(b.textAt(0)->getHtmlStr().contains(QStringLiteral("one two three")), true);
        QVERIFY(b.textAt(0)->getPicture()->boundingRect().width() > width);
        QCOMPARE(c->getAngle(), angle);
        QCOMPARE(b.undoCount(), undo + 1);
        QCOMPARE(b.records(true), 1);
    }
};

QTEST_MAIN(TestTextTool)
#include "tst_texttool.moc"

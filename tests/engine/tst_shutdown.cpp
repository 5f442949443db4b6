#include "document/CFileSave.h"
#include "document/FigureContainer.h"
#include "document/Pencil.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "app/Startup.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TGolbalManager.h"
#include "engine/UdpRece.h"
#include "services/CMultiLanguage.h"
#include "ui/CUIManageBase.h"
#include "tests/common/ModalScript.h"
#include "tests/common/TestAppDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMessageBox>
#include <QPushButton>
#include <QNetworkDatagram>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QUdpSocket>

// The whole life of the program in one process: the two start-up steps with
// their datagrams, the windows, and the close that frees the board-service
// link and announces the end.
class TestShutdown : public QObject
{
    Q_OBJECT

    QUdpSocket service;

    QStringList receive(int count, int waitMs)
    {
        QStringList texts;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < waitMs && texts.size() < count) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            service.waitForReadyRead(20);
            while (service.hasPendingDatagrams())
                texts << QString::fromUtf8(service.receiveDatagram().data());
        }
        return texts;
    }

    // Other programs on this machine may talk to the board-service port too;
    // wait for the text expected and let others pass.
    bool waitFor(const QString &text, int waitMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < waitMs) {
            for (const QString &got : receive(1, 50))
                if (got == text)
                    return true;
        }
        return false;
    }

private slots:
    void startUpAndClose()
    {
        TestAppDir appDir;
        if (!service.bind(QHostAddress::LocalHost, UdpRece::ServicePort))
            QFAIL("127.0.0.1:9999 is held by another program (ss -lunp names it): this test needs the port free");

        CreateGobalVal1();
        QVERIFY(gInterfaceMag);
        QVERIFY(gLanguage);
        QVERIFY(gRece);
        QVERIFY(!gServiceManager);
        if (!gRece->isListening())
            QFAIL("127.0.0.1:10000 is held by another program (ss -lunp names it): this test needs the port free");
        QVERIFY(waitFor(QStringLiteral("#KB@Start"), 30000));

        // A lesson handed over at start (as a file manager would) is open
        // when the windows appear, and counts as saved.
        const QString lesson = appDir.filePath(QStringLiteral("lesson.cdf"));
        {
            TPageAttrList pages;
            auto *page = new TPageAttr(Qt::white);
            auto *stroke = new FigureContainer(new Pencil(4, Qt::red, 0, 0));
            QPixmap scratch(1, 1);
            QPainter p(&scratch);
            stroke->toDraw_MouseDown(&p, QPointF(10, 10));
            stroke->toDraw_MouseMove(&p, QPointF(60, 40), nullptr);
            stroke->toDraw_MouseUp(&p, QPointF(60, 40));
            stroke->setRect();
            page->getFCList()->append(stroke);
            pages.AddPage(page);
            pages.AddPage(new TPageAttr(Qt::white));
            CFileSave save;
            save.toSetPageList(&pages);
            QVERIFY(save.SaveToFile(lesson));
        }
        CreateGobalVal2(lesson);
        QVERIFY(gServiceManager);
        QVERIFY(gUIManage);
        QVERIFY(gServiceManager->getbAllUIIsCreate());
        QVERIFY(waitFor(QStringLiteral("#KB@LANG@") + QString::number(gLanguage->getLangID()), 30000));

        // The board is wired: the lesson's first page on both canvases.
        QPaintbox *main = gUIManage->getPaintbox(0);
        QVERIFY(main);
        QCOMPARE(main->getStyle(), 0);
        QCOMPARE(gUIManage->getPaintbox(1)->getStyle(), 1);
        QCOMPARE(gServiceManager->getPageListCount(), 2);
        QCOMPARE(gServiceManager->getPagesList()->getCurrent(), 0);
        QCOMPARE(main->getPageAttri(), gServiceManager->getBoardPageAttri());
        QCOMPARE(gServiceManager->getBoardPageAttri()->getFCList()->size(), 1);
        QVERIFY(!gServiceManager->getPagesList()->getSaveed());

        // With unsaved changes, cancelling the save question keeps the
        // program running with its board-service link.
        gServiceManager->toSetPageListNeedSave(true);
        {
            ModalScript script;
            script.on<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); });
            script.start();
            gUIManage->ReceiveMessage(1, 29, 0, 0);
            QVERIFY2(script.isDone(), qPrintable(script.failure()));
        }
        QVERIFY(gRece);
        QVERIFY(gServiceManager);
        QVERIFY(main->window()->isVisible());

        // Quit without saving: the window closes.
        ModalScript script;
        script.on<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Discard)->click(); });
        script.start();
        gUIManage->ReceiveMessage(1, 29, 0, 0);
        QVERIFY2(script.isDone(), qPrintable(script.failure()));
        QVERIFY(waitFor(QStringLiteral("#KB@Close"), 30000));
        QVERIFY(!gRece);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY_WITH_TIMEOUT(!gServiceManager, 30000);
        // The port is free again for the next start.
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::LocalHost, UdpRece::ListenPort,
                           QAbstractSocket::DontShareAddress));
    }
};

QTEST_MAIN(TestShutdown)
#include "tst_shutdown.moc"

#include "classroom/CCustomProcess.h"
#include "classroom/CProcessBtn.h"
#include "classroom/CToolBtn.h"
#include "classroom/CustomProgram.h"
#include "classroom/CustomTool.h"
#include "tests/common/TestAppDir.h"

#include <QFile>
#include <QSettings>
#include <QToolButton>
#include <QtTest>

class TestCustomPrograms : public QObject
{
    Q_OBJECT
private:
    void writePrograms(const QMap<int, QString> &entries)
    {
        QSettings s(m_app.filePath(QStringLiteral("SystemSetting.cof")), QSettings::IniFormat);
        s.remove(CProcessBtn::programGroup());
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            s.setValue(CProcessBtn::programGroup() + QStringLiteral("/customprocedure%1").arg(it.key()), it.value());
    }
    void writeTools(const QList<int> &codes)
    {
        QSettings s(m_app.filePath(QStringLiteral("SystemSetting.cof")), QSettings::IniFormat);
        s.remove(QStringLiteral("customProcessBtn"));
        for (int i = 0; i < codes.size(); ++i)
            s.setValue(QStringLiteral("customProcessBtn/customProcessBtn_Item%1").arg(i), codes.at(i));
    }
    static QList<int> positions(const QList<QWidget *> &ws, bool x)
    {
        QList<int> out;
        for (QWidget *w : ws)
            out << (x ? w->x() : w->y());
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(m_app.isValid()); }

    void bar_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QList<int>>("at");
        QTest::addColumn<int>("settingsAt");
        QTest::addColumn<QSize>("page");
        QTest::newRow("three in a row") << QList<int>{0, 1, 2} << 0 << QList<int>{10, 35, 60} << 85 << QSize(120, 45);
        QTest::newRow("three in a column") << QList<int>{0, 1, 2} << 1 << QList<int>{10, 35, 60} << 85
                                           << QSize(45, 120);
        // Two keys: positions 0 and 1 are read; 1 is missing, 2 is never read.
        QTest::newRow("gap") << QList<int>{0, 2} << 0 << QList<int>{10} << 60 << QSize(95, 45);
        QTest::newRow("none") << QList<int>{} << 0 << QList<int>{} << 10 << QSize(45, 45);
    }
    void bar()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, orientation);
        QFETCH(QList<int>, at);
        QFETCH(int, settingsAt);
        QFETCH(QSize, page);
        QMap<int, QString> entries;
        for (int k : keys)
            entries[k] = QStringLiteral("/bin/true%1,").arg(k);
        writePrograms(entries);
        CCustomProcess bar;
        bar.toSortCtrl(orientation);
        QList<QWidget *> buttons;
        for (CProcessBtn *b : bar.buttons())
            buttons << b;
        QCOMPARE(positions(buttons, orientation == 0), at);
        const QRect s = bar.settingsButton()->geometry();
        QCOMPARE(orientation == 0 ? s.x() : s.y(), settingsAt);
        QCOMPARE(bar.size(), page);
        // The other orientation rebuilds the same slots.
        bar.toSortCtrl(1 - orientation);
        QCOMPARE(bar.buttons().size(), at.size());
    }

    void clickOpensTheProgram()
    {
        writePrograms({{0, QStringLiteral("/usr/share/doc/lesson.pdf,/nowhere/icon.png")}});
        CCustomProcess bar;
        bar.toSortCtrl(0);
        QStringList opened;
        CProcessBtn::opener = [&](const QString &p) { opened << p; };
        bar.buttons().first()->click();
        CProcessBtn::opener = nullptr;
        QCOMPARE(opened, QStringList{QStringLiteral("/usr/share/doc/lesson.pdf")});
        QCOMPARE(CProcessBtn::iconOf(QStringLiteral("/a/b")), QString());
    }

    void unquotedEntriesRead()
    {
        // A file edited by hand: the comma makes the value a list.
        writePrograms({});
        {
            QFile f(m_app.filePath(QStringLiteral("SystemSetting.cof")));
            QVERIFY(f.open(QIODevice::Append));
            f.write("\n[" + CProcessBtn::programGroup().toLatin1() + "]\ncustomprocedure0=/bin/true,/x/icon.png\n");
        }
        QCOMPARE(CProcessBtn::readEntries(), QList<QString>{QStringLiteral("/bin/true,/x/icon.png")});
    }

    void programsPanel()
    {
        writePrograms({{0, QStringLiteral("/bin/true,")}, {1, QStringLiteral("/bin/false,")}});
        CustomProgram panel;
        QCOMPARE(panel.geometry(), QRect(0, 0, 90, 45));
        QCOMPARE(positions(panel.findChildren<QWidget *>(), true), (QList<int>{10, 45}));
        QVERIFY(panel.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void toolsPanel_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("three") << QList<int>{517, 519, 526} << QList<int>{517, 519, 526};
        QTest::newRow("unknown codes") << QList<int>{51, 600} << QList<int>{51, 600};
        // Positions 0..10 come in text order: 0, 1, 10, 2, ...
        QTest::newRow("eleven") << QList<int>{50, 52, 53, 54, 55, 56, 57, 58, 59, 510, 511}
                                << QList<int>{50, 52, 511, 53, 54, 55, 56, 57, 58, 59, 510};
    }
    void toolsPanel()
    {
        QFETCH(QList<int>, codes);
        QFETCH(QList<int>, shown);
        writeTools(codes);
        CustomTool panel;
        QCOMPARE(panel.size(), QSize(35 * int(codes.size()) + 20, 45));
        const auto buttons = panel.findChildren<CToolBtn *>();
        QList<int> got;
        for (CToolBtn *b : buttons) {
            QCOMPARE(b->x(), 35 * int(got.size()) + 10);
            got << b->code();
            QCOMPARE(b->icon().isNull(), CToolBtn::iconOf(b->code()).isEmpty());
        }
        QCOMPARE(got, shown);
    }

    void unknownCodesRunNothing()
    {
        QVERIFY(CToolBtn::iconOf(51).isEmpty());
        QVERIFY(CToolBtn::iconOf(600).isEmpty());
        QCOMPARE(CToolBtn::iconOf(526), QStringLiteral(":/userCustom/27.png"));
        QVERIFY(!QIcon(CToolBtn::iconOf(519)).isNull());
    }

private:
    TestAppDir m_app;
};

QTEST_MAIN(TestCustomPrograms)
#include "tst_customprograms.moc"

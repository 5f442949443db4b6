/*
 * Triggers the main window's named actions and checks what reaches the manager. Shell builds the
 * windows around a RecordingManager, whose overrides append the command's name to a list instead
 * of doing the work. One test goes through the actions and checks how many commands a trigger ran,
 * one or, for the names in withoutCommand, none. The other takes chosen actions, among them menu
 * entries and their tool bar twins, and checks exactly which command ran. Globals are set up
 * before the windows and taken down after them, so a Shell has to be gone before the next is
 * built.
 */
#include "app/Startup.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "services/CMultiLanguage.h"
#include "ui/CUIParameter.h"
#include "shell/CWinUIStyleManage.h"
#include "shell/MainWindow.h"
#include "tests/common/TestAppDir.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QtTest>

// Every action of the main window (menu entry, its twin on a tool bar, its
// shortcut) must run its command exactly once. The windows are built as
// start-up builds them, on a manager that only records the commands it is
// asked to run.

namespace {

// The recorded text is the method's own name, turned into a string by the # operator. Because of
// override, a name that is not a virtual method of the base class with this signature does not
// compile.
#define RECORD(name) \
    void name() override { record(QStringLiteral(#name)); }

// Stands in for the real manager behind the same virtual interface. The overrides do not call the
// base class, so triggering Quit, Print or a delete command has no effect beyond an entry in the
// list.
class RecordingManager : public TGolbalManager
{
public:
    RecordingManager() : TGolbalManager(QString()) {}

    // Holds the commands in the order they ran, duplicates included, so a command that runs twice
    // for one trigger shows up as two entries.
    QStringList calls;
    void record(const QString &name) { calls << name; }

    // The names must match the base class letter for letter, unusual spellings included. A command
    // missing from this list would reach the base class's own version and leave no entry under its
    // name.
    RECORD(About_CallBack) RECORD(AlignCenter_CallBack) RECORD(AlignDown_CallBack)
    RECORD(AlignLeft_CallBack) RECORD(AlignRight_CallBack) RECORD(AlignUp_CallBack)
    RECORD(AngleDimension_CallBack) RECORD(AnmtPlaySetting_CallBack) RECORD(AnmtRuPanel_CallBack)
    RECORD(AnnotationPage_CallBack) RECORD(Arc_CallBack) RECORD(Arrow_CallBack)
    RECORD(AssisToolBar_CallBack) RECORD(AutoLayout_CallBack) RECORD(Bar_CallBack)
    RECORD(BlackScreen_CallBack) RECORD(BlankPage_CallBack) RECORD(BrushPen_CallBack)
    RECORD(Calculator_CallBack) RECORD(CancelBackground_CallBack) RECORD(CaptureInsertNextPage_CallBack)
    RECORD(CaptureInsertNowPage_CallBack) RECORD(CircleEraser_CallBack) RECORD(ClearPage_CallBack)
    RECORD(ClickOpen_CallBack) RECORD(Clock_CallBack) RECORD(Clone_CallBack)
    RECORD(Combination_CallBack) RECORD(CommonToolBar_CallBack) RECORD(Compass_CallBack)
    RECORD(ConeTriangle_CallBack) RECORD(ConversionTool_CallBack) RECORD(Copy_CallBack)
    RECORD(CreateMeeting_CallBack) RECORD(Cuboid_CallBack) RECORD(CurtainLeftRight_CallBack)
    RECORD(CurtainSides_CallBack) RECORD(CurtainUpDown_CallBack) RECORD(CustomCapture_CallBack)
    RECORD(CustomPolygon_CallBack) RECORD(Cut_CallBack) RECORD(Cylindrical_CallBack)
    RECORD(DefineTool_CallBack) RECORD(DelObj_CallBack) RECORD(DeletePage_CallBack)
    RECORD(Dihedral_CallBack) RECORD(Dimension_CallBack) RECORD(Dimond_CallBack)
    RECORD(DoubleClick_CallBack) RECORD(DownOneLevel_CallBack) RECORD(DrawTool_CallBack)
    RECORD(Ellipse_CallBack) RECORD(Ellipsoid_CallBack) RECORD(EnlargePage_CallBack)
    RECORD(EraserAll_CallBack) RECORD(ExitMeeting_CallBack) RECORD(Fan_CallBack)
    RECORD(FileProtect_CallBack) RECORD(Fill_CallBack) RECORD(FirstPage_CallBack)
    RECORD(FivePointedStar_CallBack) RECORD(ForPage_CallBack) RECORD(FormulaEditor_CallBack)
    RECORD(FullCapture_CallBack) RECORD(FullScreenShow_CallBack) RECORD(Function_CallBack)
    RECORD(HTurn_CallBack) RECORD(Handwriting_CallBack) RECORD(Help_CallBack)
    RECORD(Hexagon_CallBack) RECORD(HideCenterPoint_CallBack) RECORD(Highlights_CallBack)
    RECORD(InsertBackground_CallBack) RECORD(InsertClipboard_CallBack) RECORD(InsertFlash_CallBack)
    RECORD(InsertPicture_CallBack) RECORD(InsertVideo_CallBack) RECORD(LabelTool_CallBack)
    RECORD(LargeRoundEraser_CallBack) RECORD(LargeSquareEraser_CallBack) RECORD(LastPage_CallBack)
    RECORD(Lengtai_CallBack) RECORD(LimitClone_CallBack) RECORD(Line_CallBack)
    RECORD(LinesCurve_CallBack) RECORD(Lock_CallBack) RECORD(Magnifier_CallBack)
    RECORD(MiddleRoundEraser_CallBack) RECORD(MiddleSquareEraser_CallBack) RECORD(MouseLeft_CallBack)
    RECORD(MouseRight_CallBack) RECORD(MovePage_CallBack) RECORD(NarrowPage_CallBack)
    RECORD(NetMeeting_CallBack) RECORD(NextPage_CallBack) RECORD(ObjectAttribute_CallBack)
    RECORD(ObjectEraser_CallBack) RECORD(OneRightClick_CallBack) RECORD(PageNumber_CallBack)
    RECORD(Parallelogram_CallBack) RECORD(ParticipateMeeting_CallBack) RECORD(Paste_CallBack)
    RECORD(Pen_CallBack) RECORD(Pentagon_CallBack) RECORD(Pie_CallBack)
    RECORD(PlayAnmt_CallBack) RECORD(PlayCurrentAnmt_CallBack) RECORD(PrePage_CallBack)
    RECORD(PrintCurrentPage_CallBack) RECORD(PrintPreview_CallBack) RECORD(PrintSetting_CallBack)
    RECORD(Print_CallBack) RECORD(Protractor_CallBack) RECORD(Quit_CallBack)
    RECORD(RadiusCirle_CallBack) RECORD(RandomNumberTool_CallBack) RECORD(ReDo_CallBack)
    RECORD(RectCapture_CallBack) RECORD(RectEraser_CallBack) RECORD(Rectangle_CallBack)
    RECORD(RegularTriangle_CallBack) RECORD(ResourcePanel_CallBack) RECORD(RestorePage_CallBack)
    RECORD(RightTriangle45_CallBack) RECORD(RihgtTriangle30_CallBack)
    RECORD(ReturnPage_CallBack) RECORD(RightAngledTrapezoid_CallBack) RECORD(RightAngledTriangle_CallBack)
    RECORD(RowBrush_CallBack) RECORD(RowPen_CallBack) RECORD(Ruler_CallBack)
    RECORD(SaveAsTemplates_CallBack) RECORD(SaveAs_CallBack) RECORD(SaveAuto_CallBack)
    RECORD(Save_CallBack) RECORD(ScreenCapture_CallBack) RECORD(ScreenKeyBoard_CallBack)
    RECORD(ScrenArrow_CallBack) RECORD(SelAll_CallBack) RECORD(Select_CallBack)
    RECORD(SendToBack_CallBack) RECORD(SendToFront_CallBack) RECORD(SetEmail_CallBack)
    RECORD(Shape_CallBack) RECORD(ShowCenterPoint_CallBack) RECORD(SmallRoundEraser_CallBack)
    RECORD(SmallSquareEraser_CallBack) RECORD(SpecifyLayout_CallBack) RECORD(Spotlight_CallBack)
    RECORD(Subtitles_CallBack) RECORD(SystemSettings_CallBack) RECORD(Table_CallBack)
    RECORD(Tetrahedron_CallBack) RECORD(Text_CallBack) RECORD(Trapezoid_CallBack)
    RECORD(TriangleCylinder_CallBack) RECORD(UnCombination_CallBack) RECORD(UnDo_CallBack)
    RECORD(UnLock_CallBack) RECORD(UpOneLevel_CallBack) RECORD(VTurn_CallBack)
    bool NewFile_CallBack() override { record(QStringLiteral("NewFile_CallBack")); return true; }
    // Commands that return a value or take an argument do not fit the macro and are written out.
    // The ones returning bool report true without having done anything.
    bool CloseFile_CallBack() override { record(QStringLiteral("CloseFile_CallBack")); return true; }
    bool Open_CallBack() override { record(QStringLiteral("Open_CallBack")); return true; }
    // The checked state is ignored, so the entry reads the same whether the action was switched on
    // or off.
    void Pencil_CallBack(bool) override { record(QStringLiteral("Pencil_CallBack")); }
    void Eraser_CallBack(bool) override { record(QStringLiteral("Eraser_CallBack")); }
    // The number becomes part of the entry, so a test can tell which history item was asked for: n
    // = 3 gives "OpenHistory_CallBack 3".
    void OpenHistory_CallBack(int n) override { record(QStringLiteral("OpenHistory_CallBack %1").arg(n)); }
    void ScalePage_CallBack(int n) override { record(QStringLiteral("ScalePage_CallBack %1").arg(n)); }
};

#undef RECORD

// Entries that have no command yet: triggering them must run nothing.
const QStringList withoutCommand = {
    QStringLiteral("action_InsertAnnotation"), QStringLiteral("action_MakeBackground"),
    QStringLiteral("action_MakeBackgroundMenu"), QStringLiteral("action_Cone"),
    QStringLiteral("action_TaiwanYen"), QStringLiteral("action_Update"),
    QStringLiteral("action_Record"), QStringLiteral("action_SpecialTools"),
    QStringLiteral("action_SpecialToolsMenu"), QStringLiteral("action_AVI_SWF"),
    QStringLiteral("action_startRecord"), QStringLiteral("action_pauseRecord"),
    QStringLiteral("action_playRecord"), QStringLiteral("action_fullScreenRecord"),
    QStringLiteral("action_areaRecord"), QStringLiteral("action_recordSound"),
    QStringLiteral("action_unRecordSound"), QStringLiteral("action_High"),
    QStringLiteral("action_Middle"), QStringLiteral("action_Low"),
    QStringLiteral("action_OpenDBPen")};

// Owns one complete set of windows for the length of a test. The constructor fills the globals,
// and the destructor closes the window and waits for it to go.
struct Shell
{
    Shell()
    {
        gLanguage = new CMultiLanguage;
        gLanguage->setLangID(1033);
        gInterfaceMag = new TOtherInterfaceMag;
        manager = new RecordingManager;
        // The global and the argument to CreateShell() must name the same manager, so that
        // commands arrive at the recorder by either route.
        gServiceManager = manager;
        CreateShell(manager);
        // These casts are unchecked. They rely on CreateShell() having set gUIManage to a
        // CWinUIStyleManage whose main window is a MainWindow.
        window = static_cast<MainWindow *>(static_cast<CWinUIStyleManage *>(gUIManage)->getMainWindow());
        window->setUIParam(&param);
    }
    ~Shell()
    {
        // A forced close deletes the window and, with it, the manager.
        QPointer<MainWindow> alive(window);
        gUIManage->ReceiveMessage(1, 29, 1, 0);
        // The pointer clears itself when the window is destroyed. The macro keeps running the
        // event loop meanwhile, so a deletion put off to a later event still happens. The language
        // object is deleted after that, not while the window is alive.
        QTRY_VERIFY(alive.isNull());
        delete gLanguage;
        gLanguage = nullptr;
    }

    // Declared first, so it exists before the constructor body runs and is destroyed after the
    // destructor body and the other members.
    TestAppDir appDir;
    // Not deleted by Shell, because it goes with the window; deleting it here too would free it
    // twice.
    RecordingManager *manager = nullptr;
    MainWindow *window = nullptr;
    // The window is given the address of this member, which stays valid until the destructor body
    // has seen the window go.
    CUIParameter param;
};

} // namespace

class TestEveryAction : public QObject
{
    Q_OBJECT

private slots:
    void everyActionRunsItsCommandOnce();
    void twinsRunTheSameCommand_data();
    void twinsRunTheSameCommand();
};

void TestEveryAction::everyActionRunsItsCommandOnce()
{
    Shell s;
    QStringList wrong;
    int checked = 0;
    // Searches the whole tree below the window and takes the pointers once; the loop goes on using
    // this list after commands have run.
    const QList<QAction *> actions = s.window->findChildren<QAction *>();
    for (QAction *a : actions) {
        const QString name = a->objectName();
        // An unnamed action could be neither looked up in withoutCommand nor reported, a separator
        // does nothing, and an action with a menu just opens it.
        if (name.isEmpty() || a->isSeparator() || a->menu())
            continue;
        ++checked;
        // A menu twin passes the trigger on to its command action, which
        // must be enabled too, as the program enables both together; an
        // earlier action may have disabled some.
        for (QAction *each : actions)
            each->setEnabled(true);
        // Cleared after the enabling loop and right before the trigger, so that whatever is
        // recorded belongs to this action alone.
        s.manager->calls.clear();
        a->trigger();
        const int expected = withoutCommand.contains(name) ? 0 : 1;
        // Here the number of commands counts, not which one ran. action_UnDoMenu must leave one
        // entry and action_Cone none. Mismatches are collected, so a single run reports every
        // wrong action and not just the first.
        if (s.manager->calls.size() != expected)
            wrong << QStringLiteral("%1 ran %2 commands: %3")
                         .arg(name)
                         .arg(s.manager->calls.size())
                         .arg(s.manager->calls.join(QStringLiteral(", ")));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    // The form's actions were all there to try.
    QVERIFY2(checked > 250, qPrintable(QString::number(checked)));
}

void TestEveryAction::twinsRunTheSameCommand_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("command");
    // The first column is the action's object name, the second the exact text of the expected
    // entry. Undo, Redo and Open appear as menu entry and as button, with the same command
    // expected from both.
    QTest::newRow("Edit > Undo") << "action_UnDoMenu" << "UnDo_CallBack";
    QTest::newRow("Undo button") << "action_UnDo" << "UnDo_CallBack";
    QTest::newRow("Edit > Redo") << "action_ReDoMenu" << "ReDo_CallBack";
    QTest::newRow("Redo button") << "action_ReDo" << "ReDo_CallBack";
    QTest::newRow("File > Open") << "action_OpenMenu" << "Open_CallBack";
    QTest::newRow("Open button") << "action_Open" << "Open_CallBack";
    QTest::newRow("File > New") << "action_NewMenu" << "NewFile_CallBack";
    QTest::newRow("File > Save") << "action_SaveMenu" << "Save_CallBack";
    QTest::newRow("File > Close") << "action_CloseFile" << "CloseFile_CallBack";
    QTest::newRow("Draw > Pens > Pen") << "action_PenMenu" << "Pen_CallBack";
    QTest::newRow("Pencil button") << "action_Pencil" << "Pencil_CallBack";
    QTest::newRow("multi-colour brush") << "action_RowBrushPenMenu" << "RowBrush_CallBack";
    QTest::newRow("formula editor twin") << "action_FormnulaEditorMenu" << "FormulaEditor_CallBack";
    // The action's name ends in 03, but the command receives the integer 3, so the entry has no
    // leading zero.
    QTest::newRow("recent document 3") << "action_OpenHistory03" << "OpenHistory_CallBack 3";
}

void TestEveryAction::twinsRunTheSameCommand()
{
    QFETCH(QString, action);
    QFETCH(QString, command);
    Shell s;
    QAction *a = s.window->findChild<QAction *>(action);
    QVERIFY2(a, qPrintable(action));
    // trigger() does nothing on a disabled action, and a menu twin also needs its command action
    // enabled.
    for (QAction *each : s.window->findChildren<QAction *>())
        each->setEnabled(true);
    a->trigger();
    // The whole list is compared, so a second run of the right command fails just as a wrong
    // command does.
    QCOMPARE(s.manager->calls, QStringList{command});
}

QTEST_MAIN(TestEveryAction)
#include "tst_everyaction.moc"

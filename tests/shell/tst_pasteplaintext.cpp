#include "app/Startup.h"
#include "classroom/CEditCutomProcess.h"
#include "classroom/CGrabScreenimpl.h"
#include "classroom/CRandom.h"
#include "classroom/CSelectArrow.h"
#include "classroom/ScreenWidget.h"
#include "classroom/Slider.h"
#include "classroom/customtext.h"
#include "classroom/setdisplaytime.h"
#include "classroom/setrandom.h"
#include "document/CComparisonPassWord.h"
#include "document/CInputPassWord.h"
#include "document/TPageAttr.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "engine/commands/CExportProgress.h"
#include "engine/links/CFrmLinkSet.h"
#include "engine/preview/CPageName.h"
#include "instruments/CTextEditForm.h"
#include "libraries/ResourceMenu.h"
#include "properties/CFigureAttri.h"
#include "properties/CFillBackGird.h"
#include "properties/CFillGirdColor.h"
#include "properties/CPieBarEditDataModule.h"
#include "properties/CPieBarModule.h"
#include "properties/QtGradientEditor.h"
#include "services/CFileExistMsg.h"
#include "services/CMultiLanguage.h"
#include "settings/CSysSetting.h"
#include "shell/CFrmAbout.h"
#include "shell/CStarProcess.h"
#include "shell/CWinUIStyleManage.h"
#include "shell/MainWindow.h"
#include "shell/UpdateDialog.h"
#include "tests/common/TestAppDir.h"
#include "tests/common/UnreadableSources.h"
#include "toolbars/CCustomColor.h"
#include "toolbars/CLineTypeModule.h"
#include "toolbars/CShapeStyleModule.h"
#include "ui/CUIParameter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>

// Every editable text box of every window the program builds takes a paste
// or a drop as plain text: HTML and Markdown on the clipboard name a picture
// and a pipe and nest tables, and none of it may reach a box. The lesson's
// text editor builds its rich text from our own model and is checked only
// for what it must never do (read the pipe, show the picture).
//
// Reading the pipe would block for good, so the windows are built and
// pasted into by a child process (this program run with --sweep <folder>),
// which reports each box as it goes; the test ends it when it stops
// reporting and fails when anything opens the pipe.

namespace {

const QString kPlain = QStringLiteral("plain words");

// The markers only the rich formats carry: finding one in a box means the
// box read that format.
const QString kHtmlCell = QStringLiteral("HTMLCELL");
const QString kMarkdownCell = QStringLiteral("MDCELL");

QString hostileHtml(const UnreadableSources &sources)
{
    return QStringLiteral("<img src=\"%1\"><img src=\"%2\">").arg(sources.pipe, sources.picture)
        + QStringLiteral("<table><tr><td>").repeated(16) + kHtmlCell;
}

QString hostileMarkdown(const UnreadableSources &sources)
{
    return QStringLiteral("![p](%1) ![r](%2)\n\n| %3 | b |\n|---|---|\n| 1 | 2 |\n")
        .arg(sources.pipe, sources.picture, kMarkdownCell);
}

struct Payload
{
    const char *name;
    // What a box that takes plain text should hold afterwards.
    bool hasPlain;
    std::function<QMimeData *(const UnreadableSources &)> make;
};

// Clipboard payloads as another program would offer them: the HTML is only
// data on the clipboard here, never parsed by the test; each box must take
// none of it but the plain text.
const QList<Payload> &payloads()
{
    static const QList<Payload> all = {
        {"HTML with its plain text", true,
         [](const UnreadableSources &s) {
             auto *m = new QMimeData;
             m->setHtml(hostileHtml(s));
             m->setText(kPlain);
             return m;
         }},
        {"HTML alone", false,
         [](const UnreadableSources &s) {
             auto *m = new QMimeData;
             m->setHtml(hostileHtml(s));
             return m;
         }},
        {"Markdown first", true,
         [](const UnreadableSources &s) {
             auto *m = new QMimeData;
             m->setData(QStringLiteral("text/markdown"), hostileMarkdown(s).toUtf8());
             m->setText(kPlain);
             return m;
         }},
        {"Qt rich text", true,
         [](const UnreadableSources &s) {
             auto *m = new QMimeData;
             m->setData(QStringLiteral("application/x-qrichtext"), hostileHtml(s).toUtf8());
             m->setHtml(hostileHtml(s));
             m->setText(kPlain);
             return m;
         }},
    };
    return all;
}

bool anyRed(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) == qRgb(255, 0, 0))
                return true;
    return false;
}

// --- the child: builds the windows and pastes

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The class of ours nearest to the box, and the object names on the way:
// where a report points.
QString whereIs(QWidget *box)
{
    QStringList names;
    QString owner;
    for (QObject *o = box; o; o = o->parent()) {
        if (!o->objectName().isEmpty())
            names.prepend(o->objectName());
        const QString cls = QString::fromLatin1(o->metaObject()->className());
        if (owner.isEmpty() && o != box && !cls.startsWith(QLatin1Char('Q')))
            owner = cls;
    }
    return (owner.isEmpty() ? QStringLiteral("?") : owner) + QLatin1Char(' ')
        + QString::fromLatin1(box->metaObject()->className()) + QLatin1Char(' ') + names.join(QLatin1Char('/'));
}

bool isLessonEditor(QWidget *box)
{
    return box->inherits("LessonTextEdit");
}

// The editable part of a box, or null for a widget that is no text box.
QWidget *textPart(QWidget *w)
{
    if (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QLineEdit *>(w))
        return w;
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    return nullptr;
}

QString contentOf(QWidget *box)
{
    if (auto *t = qobject_cast<QTextEdit *>(box))
        return t->toPlainText();
    if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        return p->toPlainText();
    if (auto *l = qobject_cast<QLineEdit *>(box))
        return l->text();
    return QString();
}

bool isReadOnly(QWidget *box)
{
    if (auto *t = qobject_cast<QTextEdit *>(box))
        return t->isReadOnly();
    if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        return p->isReadOnly();
    if (auto *l = qobject_cast<QLineEdit *>(box))
        return l->isReadOnly();
    return true;
}

void clearBox(QWidget *box)
{
    if (auto *t = qobject_cast<QTextEdit *>(box))
        t->clear();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        p->clear();
    else if (auto *l = qobject_cast<QLineEdit *>(box))
        l->clear();
}

// Whether a box must show the pasted words: a writable box of free text.
bool takesFreeText(QWidget *box)
{
    if (isReadOnly(box) || !box->isEnabled())
        return false;
    if (auto *l = qobject_cast<QLineEdit *>(box)) {
        for (QObject *o = l->parent(); o; o = o->parent())
            if (qobject_cast<QAbstractSpinBox *>(o))
                return false;
        return !l->validator() && l->inputMask().isEmpty() && l->maxLength() >= kPlain.size();
    }
    return true;
}

// Tables and pictures in the box's document: what rich text would have
// left.
QString richLeftovers(QWidget *box)
{
    QTextDocument *doc = nullptr;
    if (auto *t = qobject_cast<QTextEdit *>(box))
        doc = t->document();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        doc = p->document();
    if (!doc)
        return QString();
    if (!doc->rootFrame()->childFrames().isEmpty())
        return QStringLiteral("a table or frame was made");
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return QStringLiteral("a picture was inserted");
    return QString();
}

void dropOn(QWidget *box, const QMimeData *mime)
{
    QWidget *target = box;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
        target = area->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

int g_boxes = 0;
int g_bad = 0;

void bad(const QString &where, const QString &why)
{
    ++g_bad;
    say(QStringLiteral("BAD %1: %2").arg(where, why));
}

void sweepBox(QWidget *box, const UnreadableSources &sources)
{
    const QString where = whereIs(box);
    say(QStringLiteral("BOX ") + where);
    ++g_boxes;
    const bool lesson = isLessonEditor(box);
    for (const Payload &p : payloads()) {
        for (const bool byDrop : {false, true}) {
            const QString what = where + QStringLiteral(" [%1, %2]").arg(QLatin1String(p.name),
                                                                        byDrop ? QStringLiteral("drop")
                                                                               : QStringLiteral("paste"));
            const bool writable = takesFreeText(box);
            if (writable)
                clearBox(box);
            const QString before = contentOf(box);
            std::unique_ptr<QMimeData> mime(p.make(sources));
            if (byDrop) {
                dropOn(box, mime.get());
            } else {
                // The clipboard takes the data; a copy stays for the checks.
                QApplication::clipboard()->setMimeData(p.make(sources));
                if (box->isEnabled())
                    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                else
                    QMetaObject::invokeMethod(box, "paste");
            }
            const QString after = contentOf(box);
            if (anyRed(box->grab().toImage()))
                bad(what, QStringLiteral("the named picture is shown"));
            if (lesson) {
                // Our own model: no picture from a file, no pipe. Markdown
                // is not among its formats.
                if (!byDrop && qstrcmp(p.name, "Markdown first") == 0 && !after.contains(kPlain))
                    bad(what, QStringLiteral("the plain text was not taken: ") + after.left(80));
                if (after.contains(kMarkdownCell))
                    bad(what, QStringLiteral("Markdown was read"));
                continue;
            }
            if (after.contains(kHtmlCell) || after.contains(kMarkdownCell) || after.contains(QChar(0xFFFC))
                || after.contains(QLatin1Char('<')))
                bad(what, QStringLiteral("rich text was read: ") + after.left(80));
            const QString leftovers = richLeftovers(box);
            if (!leftovers.isEmpty())
                bad(what, leftovers);
            if (!writable) {
                // A box that takes no free text: the paste changes nothing
                // but what its own rules let through.
                if (after != before && !after.contains(kPlain) && isReadOnly(box))
                    bad(what, QStringLiteral("a read-only box changed"));
                continue;
            }
            if (p.hasPlain && after != kPlain)
                bad(what, QStringLiteral("holds \"%1\" instead of the plain text").arg(after.left(80)));
            if (!p.hasPlain && !after.isEmpty())
                bad(what, QStringLiteral("took something from HTML alone: ") + after.left(80));
        }
    }
}

void sweepWindow(QWidget *window, const QString &name, const UnreadableSources &sources)
{
    say(QStringLiteral("WINDOW ") + name);
    QList<QWidget *> widgets{window};
    widgets += window->findChildren<QWidget *>();
    // An editable combo box's line edit is met as a widget of its own.
    for (QWidget *w : widgets)
        if (textPart(w) == w)
            sweepBox(w, sources);
}

using Factory = std::function<QWidget *()>;

// Every dialog class of the program, built as its caller builds it.
QList<QPair<QString, Factory>> dialogs(TPageAttr *page)
{
    static QLinearGradient gradient(0, 0, 100, 0);
    return {
        {"CFileExistMsg", []() -> QWidget * { return new CFileExistMsg(nullptr); }},
        {"CComparisonPassWord", []() -> QWidget * { return new CComparisonPassWord(nullptr); }},
        {"CInputPassWord", []() -> QWidget * { return new CInputPassWord(nullptr); }},
        {"CFrmLinkSet", [page]() -> QWidget * { return new CFrmLinkSet(page, nullptr); }},
        {"CEditPageName", []() -> QWidget * { return new CEditPageName(nullptr); }},
        {"CExportProgress",
         []() -> QWidget * { return new CExportProgress(QStringLiteral("/tmp/<b>lesson</b>.pdf"), nullptr); }},
        {"setdisplaytime", []() -> QWidget * { return new setdisplaytime(nullptr, Qt::WindowStaysOnTopHint); }},
        {"customtext", []() -> QWidget * { return new customtext(nullptr); }},
        {"CSelectArrow", []() -> QWidget * { return new CSelectArrow(nullptr); }},
        {"CGrabScreenimpl", []() -> QWidget * { return new CGrabScreenimpl(nullptr); }},
        {"CRandom", []() -> QWidget * { return new CRandom(nullptr); }},
        {"ScreenWidget", []() -> QWidget * { return new ScreenWidget(nullptr); }},
        {"CEditCutomProcess", []() -> QWidget * { return new CEditCutomProcess(nullptr); }},
        {"setrandom", []() -> QWidget * { return new setrandom(nullptr); }},
        {"Slider", []() -> QWidget * { return new Slider(nullptr); }},
        {"AddDirDialog", []() -> QWidget * { return new AddDirDialog(nullptr); }},
        {"RenameDialog", []() -> QWidget * { return new RenameDialog(nullptr); }},
        {"CStarProcess", []() -> QWidget * { return new CStarProcess(nullptr); }},
        {"CFrmAbout", []() -> QWidget * { return new CFrmAbout(nullptr); }},
        {"UpdateDialog", []() -> QWidget * { return new UpdateDialog(nullptr); }},
        {"CCustomType", []() -> QWidget * { return new CCustomType(nullptr); }},
        {"CCustomColor", []() -> QWidget * { return new CCustomColor(nullptr); }},
        {"CDefineShapeStyle", []() -> QWidget * { return new CDefineShapeStyle(nullptr); }},
        {"CSysSetting", []() -> QWidget * { return new CSysSetting(nullptr); }},
        {"CPieBarEditDataModule", []() -> QWidget * { return new CPieBarEditDataModule(nullptr); }},
        {"CFillBackGird", []() -> QWidget * { return new CFillBackGird(nullptr); }},
        {"CPieBar", []() -> QWidget * { return new CPieBar(nullptr); }},
        {"QtGradientEditor", []() -> QWidget * { return new lumenta::QtGradientEditor(nullptr, &gradient); }},
        {"CFigureAttri", [page]() -> QWidget * { return new CFigureAttri(page, nullptr); }},
        {"CFillGirdColor", []() -> QWidget * { return new CFillGirdColor(nullptr); }},
        // Windows that are no dialogs and are built on first use.
        {"CTextEditForm", []() -> QWidget * { return new CTextEditForm(nullptr); }},
    };
}

int runSweep(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    UnreadableSources sources(folder, 40);
    // Made by the parent already; here only their names are taken.
    sources.picture = folder + QStringLiteral("/red.png");
    sources.pipe = folder + QStringLiteral("/pipe");
    TestAppDir appDir;
    if (!appDir.isValid()) {
        say(QStringLiteral("BAD setup: no application folder"));
        return 1;
    }
    gLanguage = new CMultiLanguage;
    gLanguage->setLangID(1033);
    // The text editor's word on a paste it shortened is noted, not shown.
    CTextEditForm::notice = [](const QString &text) { say(QStringLiteral("NOTICE ") + text); };
    gInterfaceMag = new TOtherInterfaceMag;
    auto *manager = new TGolbalManager(QString());
    gServiceManager = manager;
    CreateShell(manager);
    auto *window = static_cast<MainWindow *>(static_cast<CWinUIStyleManage *>(gUIManage)->getMainWindow());
    CUIParameter param;
    window->setUIParam(&param);
    window->show();

    // Every window the shell has built, hidden ones included.
    QSet<QWidget *> seen;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (seen.contains(top))
            continue;
        seen.insert(top);
        sweepWindow(top, QStringLiteral("shell ") + QString::fromLatin1(top->metaObject()->className()), sources);
    }
    TPageAttr page(Qt::white);
    for (const auto &entry : dialogs(&page)) {
        QPointer<QWidget> w = entry.second();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        say(QStringLiteral("COVERED ") + entry.first);
        sweepWindow(w, entry.first, sources);
        delete w.data();
    }
    say(QStringLiteral("DONE %1 %2").arg(g_boxes).arg(g_bad));
    std::_Exit(g_bad == 0 ? 0 : 1);
}

// --- the parent

// Every dialog class declared in the source tree.
QStringList dialogClassesInSource()
{
    QStringList found;
    static const QRegularExpression decl(QStringLiteral("class\\s+(\\w+)\\s*:\\s*public\\s+QDialog\\b"));
    const QString root = QStringLiteral(LUMENTA_SOURCE_DIR);
    for (const char *dir : {"services", "ui", "document", "instruments", "engine", "toolbars", "properties",
                            "libraries", "classroom", "settings", "dualpen", "websearch", "shell", "app"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(dir), {QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = decl.globalMatch(text); m.hasNext();)
                found << m.next().captured(1);
        }
    }
    return found;
}

// Whether some process holds the pipe open for reading.
bool pipeIsRead(const QString &pipe)
{
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

class TestPastePlainText : public QObject
{
    Q_OBJECT
private slots:
    void everyBoxOfEveryWindowTakesPlainText();
};

void TestPastePlainText::everyBoxOfEveryWindowTakesPlainText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const UnreadableSources sources(dir.path(), 40);
    QVERIFY(sources.made());

    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sweep"), dir.path()});
    QVERIFY(child.waitForStarted(30000));

    QStringList lines;
    QString pending;
    QString last = QStringLiteral("(start)");
    QString pipeReadAt;
    QElapsedTimer quiet;
    quiet.start();
    // A box that blocks stops the reports; thirty seconds of silence is
    // a box that never comes back.
    while (child.state() != QProcess::NotRunning && quiet.elapsed() < 30000) {
        child.waitForReadyRead(100);
        const QByteArray got = child.readAllStandardOutput();
        if (!got.isEmpty()) {
            quiet.restart();
            pending += QString::fromUtf8(got);
            while (pending.contains(QLatin1Char('\n'))) {
                const int end = int(pending.indexOf(QLatin1Char('\n')));
                const QString line = pending.left(end);
                pending.remove(0, end + 1);
                lines << line;
                if (line.startsWith(QLatin1String("BOX ")))
                    last = line.mid(4);
            }
        }
        // Opening it for writing lets a reader blocked on it go on, so
        // the sweep goes on and names every box that reads it.
        if (pipeIsRead(sources.pipe) && pipeReadAt != last) {
            pipeReadAt = last;
            lines << QStringLiteral("BAD %1: the named pipe was opened").arg(last);
        }
    }
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished(30000);
        lines << QStringLiteral("BAD %1: stopped answering").arg(last);
    }
    pending += QString::fromUtf8(child.readAllStandardOutput());
    lines += pending.split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    QStringList bad;
    QStringList covered;
    QString done;
    int boxes = 0;
    for (const QString &line : std::as_const(lines)) {
        if (line.startsWith(QLatin1String("BAD ")))
            bad << line.mid(4);
        else if (line.startsWith(QLatin1String("COVERED ")))
            covered << line.mid(8);
        else if (line.startsWith(QLatin1String("DONE ")))
            done = line;
        else if (line.startsWith(QLatin1String("BOX ")))
            ++boxes;
    }
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
    QVERIFY2(!done.isEmpty(), qPrintable(QStringLiteral("the sweep ended early at %1: %2")
                                             .arg(last, QString::fromUtf8(child.readAllStandardError()).right(2000))));
    QCOMPARE(child.exitCode(), 0);

    // Every dialog of the program was among the windows.
    QStringList missing;
    for (const QString &cls : dialogClassesInSource())
        if (!covered.contains(cls))
            missing << cls;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not swept: ") + missing.join(QStringLiteral(", "))));

    // The boxes named here were met, so the sweep saw what it is about.
    for (const QString &expected :
         {QStringLiteral("customtext PlainTextBox customtext/textEdit"), QStringLiteral("QLineEdit AddDirDialog/text"),
          QStringLiteral("QLineEdit RenameDialog/text"), QStringLiteral("LessonTextEdit"),
          QStringLiteral("CEditPageName QLineEdit"), QStringLiteral("CFrmLinkSet QLineEdit")}) {
        bool met = false;
        for (const QString &line : std::as_const(lines))
            met = met || (line.startsWith(QLatin1String("BOX ")) && line.contains(expected));
        QVERIFY2(met, qPrintable(expected));
    }
    QVERIFY2(boxes >= 20, qPrintable(QString::number(boxes)));
}

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--sweep") == 0)
        return runSweep(argc, argv);
    QApplication app(argc, argv);
    TestPastePlainText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pasteplaintext.moc"

#include "fuzz/FuzzReaders.h"

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/DocStream.h"
#include "document/DocumentPassword.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "instruments/InstrumentKinds.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPainterPath>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScopedPointer>
#include <cstdlib>

namespace {

void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Warnings about damaged records are the expected answer; a fatal one is
    // a finding and must still end the run.
    if (type == QtFatalMsg) {
        fprintf(stderr, "%s\n", qPrintable(message));
        abort();
    }
}

// Every figure is also drawn, small: painting is where a stored value that a
// reader let through would freeze the board.
void paint(QList<FigureContainer *> *list)
{
    if (!list || list->isEmpty())
        return;
    QImage canvas(64, 48, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    for (FigureContainer *fc : *list) {
        fc->getOnDrawSizeRect();
        fc->toDraw(&painter, true, nullptr);
    }
}

} // namespace

namespace FuzzReaders {

void startApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    static int qtArgc = 1;
    static char *qtArgv[] = {(*argv)[0], nullptr};
    static QGuiApplication *app = new QGuiApplication(qtArgc, qtArgv);
    Q_UNUSED(app);
    // The running board reads instruments and measuring labels too.
    registerInstrumentKinds();
    // Loading a font face the first time (a CJK collection takes a while)
    // is the font library's one-off cost, not an input's: load every
    // installed family before the first input.
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        QPainterPath path;
        path.addText(QPointF(), QFont(family, 12), QStringLiteral("Wg\u4e2d\u0915"));
    }
    Q_UNUSED(argc);
}

// The font and glyph caches are trimmed by timers, as in the running
// program's event loop; without it every fuzzed font would stay cached.
struct TrimCaches
{
    ~TrimCaches() { QCoreApplication::processEvents(); }
};

// Opening a lesson whose password field holds a legacy clear password turns
// it into a digest: 100,000 PBKDF2 rounds, seconds under the sanitizers and
// no reader's work. Such a field is swapped for none, so that the time goes
// to the records behind it.
QByteArray withoutClearPassword(const QByteArray &bytes)
{
    QDataStream in(bytes);
    DocStream::prepare(in);
    QString magic, password;
    double version = 0;
    in >> magic >> version;
    const qint64 fieldAt = in.device()->pos();
    in >> password;
    if (in.status() != QDataStream::Ok || password.isEmpty() || DocumentPassword::isDigest(password))
        return bytes;
    QByteArray out = bytes.left(fieldAt);
    {
        QDataStream empty(&out, QIODevice::Append);
        DocStream::prepare(empty);
        empty << QString();
    }
    return out + bytes.mid(in.device()->pos());
}

void readLesson(const QByteArray &original)
{
    TrimCaches trim;
    const QByteArray bytes = withoutClearPassword(original);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TPageAttrList read;
    QString password;
    if (!CFileOpen::readDocument(&buffer, &read, &password))
        return;
    for (int i = 0; i < read.getCount(); ++i) {
        paint(read.getPageAttr(i)->getFCList());
        paint(read.getPageAttr(i)->getLabelFCList());
    }
    CFileSave saver;
    saver.toSetPageList(&read);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!saver.writeDocument(&out))
        abort();
    out.close();
    out.open(QIODevice::ReadOnly);
    TPageAttrList again;
    // What was read whole must read back whole.
    if (!CFileOpen::readDocument(&out, &again, &password) || again.getCount() != read.getCount())
        abort();
}

void readObject(const QByteArray &bytes)
{
    TrimCaches trim;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QScopedPointer<FigureContainer> object(CFileOpen::readObject(&buffer));
    if (!object)
        return;
    QList<FigureContainer *> one{object.data()};
    paint(&one);
    QByteArray written;
    {
        QBuffer out(&written);
        out.open(QIODevice::WriteOnly);
        if (!CFileSave::writeObject(&out, object.data()))
            abort();
    }
    QBuffer back;
    back.setData(written);
    back.open(QIODevice::ReadOnly);
    QScopedPointer<FigureContainer> again(CFileOpen::readObject(&back));
    if (!again)
        abort();
}

} // namespace FuzzReaders

#include "fuzz/FuzzReaders.h"

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/DocStream.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"

#include <QBuffer>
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
    Q_UNUSED(argc);
}

void readLesson(const QByteArray &bytes)
{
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
        QDataStream stream(&out);
        DocStream::prepare(stream);
        stream << double(DocStream::FormatVersion);
        object->SaveToStream(&stream);
    }
    QBuffer back;
    back.setData(written);
    back.open(QIODevice::ReadOnly);
    QScopedPointer<FigureContainer> again(CFileOpen::readObject(&back));
    if (!again)
        abort();
}

} // namespace FuzzReaders

#include "recorder/DecodeThread.h"
#include "recorder/DecodeEncode.h"
#include "recorder/RecorderPaths.h"

#include <QFile>
#include <QFileInfo>

DecodeThread::DecodeThread(const QString &source, const QString &target, QObject *parent)
    : QThread(parent)
    , m_source(source)
    , m_target(target)
{
}

DecodeThread::~DecodeThread()
{
    wait();
}

void DecodeThread::run()
{
    const QString working = RecorderPaths::recordFile();
    // A failed conversion must never leave an older result to be taken as
    // this one's.
    QFile::remove(m_target);
    const QFileInfo src(m_source);
    const bool inPlace = src.exists()
                         && src.canonicalFilePath() == QFileInfo(working).canonicalFilePath();
    if (!inPlace) {
        QFile::remove(working);
        QFile::copy(m_source, working);
    }
    DecodeEncode conv;
    conv.Init(working, m_target);
    conv.exec();
}

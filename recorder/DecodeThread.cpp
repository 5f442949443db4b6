#include "recorder/DecodeThread.h"
#include "recorder/DecodeEncode.h"
#include "recorder/RecorderLog.h"
#include "recorder/RecorderPaths.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Copies a regular file into a fresh private file. Anything else (a FIFO
// would block for ever, a device never end) is refused before it is read:
// the path comes from another process.
bool copyRegularFile(const QString &source, const QString &target)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info;
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        qCWarning(lcRecorder).noquote()
            << "refusing to convert" << ('"' + printableForLog(source) + '"') << "(not a regular file)";
        ::close(in);
        return false;
    }
    QFile from;
    QFile to(target);
    if (!from.open(in, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(in);
        return false;
    }
    if (!RecorderPaths::makePrivateFile(target) || !to.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 got = from.read(block.data(), block.size());
        if (got == 0 && to.flush())
            return true;
        if (got <= 0 || to.write(block.constData(), got) != got) {
            to.remove();
            return false;
        }
    }
}

} // namespace

void DecodeThread::run()
{
    const QString working = RecorderPaths::recordFile();
    // A failed conversion must never leave an older result to be taken as
    // this one's.
    QFile::remove(m_target);
    const QFileInfo src(m_source);
    const bool inPlace = src.exists()
                         && src.canonicalFilePath() == QFileInfo(working).canonicalFilePath();
    // Nothing to convert ends as a failed conversion does, without a result.
    if (!inPlace && !copyRegularFile(m_source, working))
        return;
    DecodeEncode conv;
    conv.Init(working, m_target);
    conv.exec();
}

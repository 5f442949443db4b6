#include "recorder/DecodeThread.h"
#include "recorder/DecodeEncode.h"
#include "recorder/RecorderLog.h"
#include "recorder/RecorderPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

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

// The private copy a conversion works on: never the recording in tt.avi,
// which stays the teacher's until the board program has taken it.
const char kCopyPattern[] = "convert-XXXXXX.avi";

// Copies a regular file into `to`, an open private file. Anything else (a
// FIFO would block for ever, a device never end) is refused before it is
// read: the path comes from another process.
bool copyRegularFile(const QString &source, QFile &to)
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
    if (!from.open(in, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(in);
        return false;
    }
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 got = from.read(block.data(), block.size());
        if (got == 0)
            return to.flush();
        if (got < 0 || to.write(block.constData(), got) != got)
            return false;
    }
}

// Copies left by a recorder that was ended during its conversion; only one
// recorder at a time holds the command port, so none of them is in use.
void removeStaleCopies(const QString &tempDir)
{
    const QDir dir(tempDir);
    const QString glob = QString::fromLatin1(kCopyPattern).replace(QStringLiteral("XXXXXX"), QStringLiteral("*"));
    for (const QString &name : dir.entryList({glob}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
}

} // namespace

void DecodeThread::run()
{
    // A failed conversion must never leave an older result to be taken as
    // this one's.
    QFile::remove(m_target);
    const QString tempDir = RecorderPaths::tempDir();
    removeStaleCopies(tempDir);
    // Whatever the board names is converted from a copy of its own, so the
    // last recording is never replaced by another file (nor converted in a
    // state another process changes under the decoder). The copy is made
    // private (0600) and goes when the conversion is over.
    QTemporaryFile copy(QDir(tempDir).filePath(QLatin1String(kCopyPattern)));
    if (!copy.open())
        return;
    // Nothing to convert ends as a failed conversion does, without a result.
    if (!copyRegularFile(m_source, copy))
        return;
    DecodeEncode conv;
    conv.Init(copy.fileName(), m_target);
    conv.exec();
}

/*
 * Starts a program, blocks until it ends or the time limit passes, and gathers its output as text.
 * readInfo() collects chunks both on the signal and once at the end.
 */
#include "services/ReadTerminal.h"

ReadTerminal::ReadTerminal()
{
    Init();
}

ReadTerminal::~ReadTerminal()
{
    if (state() != QProcess::NotRunning) {
        kill();
        waitForFinished(1000);
    }
}

void ReadTerminal::Init()
{
    connect(this, &QProcess::readyReadStandardOutput, this, &ReadTerminal::readInfo,
            Qt::UniqueConnection);
}

void ReadTerminal::setCommand(const QString &program, const QStringList &arguments)
{
    start(program, arguments, QIODevice::ReadWrite);
    if (!waitForStarted(m_limitMs))
        return;
    waitForFinished(m_limitMs);
    // Picks up whatever is still buffered after waiting.
    readInfo();
}

void ReadTerminal::readInfo()
{
    // Read even after the cut, so the buffer is emptied; "a", zero, "b" followed by "c" yields
    // just "a".
    const QByteArray chunk = readAllStandardOutput();
    if (m_cut || chunk.isEmpty())
        return;
    // Output ends at the first zero byte, as a C string would.
    const int nul = chunk.indexOf('\0');
    if (nul >= 0) {
        m_cut = true;
        outputText += QString::fromUtf8(chunk.left(nul));
    } else {
        outputText += QString::fromUtf8(chunk);
    }
}

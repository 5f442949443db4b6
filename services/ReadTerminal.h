#pragma once

#include <QProcess>
#include <QStringList>
#include <QThread>

// Runs one outside program and collects its standard output, waiting at most
// 30 seconds. The program and its arguments are passed apart, never through a
// shell, so nothing in an argument can change what runs.
class ReadTerminal : public QProcess
{
    Q_OBJECT
public:
    ReadTerminal();
    ~ReadTerminal() override;

    static constexpr int TimeLimitMs = 30000;

    void setCommand(const QString &program, const QStringList &arguments = {});
    QString getOutput() const { return outputText; }
    void setTimeLimit(int ms) { m_limitMs = ms; }
    void Init();

public slots:
    void readInfo();

private:
    QString outputText;
    bool m_cut = false;
    int m_limitMs = TimeLimitMs;
};

// A one-shot delay on its own thread; its end is the thread's finished().
class WaitThread : public QThread
{
    Q_OBJECT
public:
    explicit WaitThread(QObject *parent = nullptr) : QThread(parent) {}
    void setTime(int ms) { waitTime = ms; }

protected:
    void run() override { msleep(static_cast<unsigned long>(qMax(0, waitTime))); }

private:
    int waitTime = 0;
};

#pragma once

#include <QString>
#include <QThread>

// One AVI-to-SWF conversion on a thread of its own. The source is first
// copied to a private file of its own in the temp folder, which is then
// converted and removed; the last recording (tt.avi) is never touched.
class DecodeThread : public QThread
{
public:
    DecodeThread(const QString &source, const QString &target, QObject *parent = nullptr);
    ~DecodeThread() override;

protected:
    void run() override;

private:
    QString m_source;
    QString m_target;
};

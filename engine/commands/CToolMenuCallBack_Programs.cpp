// The outside helper programs of the tool commands. Each runs in a process
// object of its own, started with a program and an argument list, and is
// stopped only through that handle: a program of the same name that the
// user started elsewhere is left alone.
#include "engine/commands/CToolMenuCallBack.h"

#include "engine/EngineLog.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"
#include "services/SafeSaveFile.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace {

constexpr int StartWaitMs = 30000;
constexpr int StopWaitMs = 3000;

QString findProgram(const QStringList &candidates)
{
    for (const QString &name : candidates) {
        if (QFileInfo(name).isAbsolute()) {
            if (QFileInfo(name).isExecutable())
                return name;
            continue;
        }
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString commandText(const QString &key)
{
    return gLanguage ? gLanguage->getLangStr(QStringLiteral("MenuCommands"), key, QStringLiteral("???"))
                     : QStringLiteral("???");
}

} // namespace

bool CToolMenuCallBack::startProgram(QProcess *process, const Program &program, const QString &missingKey)
{
    const QString path = findProgram(program.candidates);
    if (path.isEmpty()) {
        qCDebug(lcEngine) << "none of" << program.candidates << "is installed";
        // Without a word the button would look broken; the text names the
        // package that brings the program.
        CMessageBox box(nullptr);
        box.warningMessageBox(commandText(QStringLiteral("specialToolsTitle")), commandText(missingKey));
        return false;
    }
    process->start(path, program.arguments, QIODevice::ReadWrite);
    return process->waitForStarted(StartWaitMs);
}

void CToolMenuCallBack::stopProcess(QProcess *process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(StopWaitMs)) {
        process->kill();
        process->waitForFinished(StopWaitMs);
    }
}

void CToolMenuCallBack::Calculator_CallBack()
{
    // A toggle: the calculator this command started is closed again.
    if (m_calculatorProcess->state() != QProcess::NotRunning) {
        stopProcess(m_calculatorProcess);
        return;
    }
    startProgram(m_calculatorProcess, m_calculatorProgram, QStringLiteral("calculatorMissing"));
}

void CToolMenuCallBack::ScreenKeyBoard_CallBack()
{
    // Always leaves a freshly started keyboard.
    stopProcess(m_keyboardProcess);
    startProgram(m_keyboardProcess, m_keyboardProgram, QStringLiteral("keyboardMissing"));
}

void CToolMenuCallBack::Handwriting_CallBack()
{
    stopProcess(m_handwritingProcess);
    stopProcess(m_keyboardProcess);
    startProgram(m_handwritingProcess, m_handwritingProgram, QStringLiteral("handwritingMissing"));
}

QString CToolMenuCallBack::webSearchScript(const QString &appDir)
{
    if (OSInfo::isMac())
        return appDir + QStringLiteral("/StartWebSearch_Mac.sh");
    if (OSInfo::isLinux())
        return appDir + QStringLiteral("/StartWebSearch_Linux.sh");
    return appDir + QStringLiteral("/StartWebSearch_Win.sh");
}

void CToolMenuCallBack::WebSearch_CallBack(bool close)
{
    if (close) {
        // Leaving the program: the web search it started goes with it.
        if (OSInfo::isLinkat())
            stopProcess(m_webSearchProcess);
        return;
    }
    const QString appDir = CMultiLanguage::applicationFolder();
    const QString infoPath = appDir + QStringLiteral("/WebInfo.ini");
    const QString key = QStringLiteral("WebSearch/Style");
    const bool open = QSettings(infoPath, QSettings::IniFormat).value(key, QStringLiteral("isClose")).toString()
        == QLatin1String("isOpen");
    SafeSaveFile::saveSettings(infoPath, [&](QSettings &settings) {
        settings.setValue(key, open ? QStringLiteral("isClose") : QStringLiteral("isOpen"));
    });
    if (open) {
        stopProcess(m_webSearchProcess);
        return;
    }
    stopProcess(m_webSearchProcess);
    m_webSearchProcess->start(QStringLiteral("sh"), {webSearchScript(appDir)}, QIODevice::ReadWrite);
}

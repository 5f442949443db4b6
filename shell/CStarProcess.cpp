#include "shell/CStarProcess.h"
#include "ui_CStarProcess.h"

#include "services/CMultiLanguage.h"

#include <QTimerEvent>

CStarProcess::CStarProcess(QWidget *parent)
    : QDialog(parent), ui(new Ui::CStarProcess)
{
    ui->setupUi(this);
}

CStarProcess::~CStarProcess()
{
    delete ui;
}

QString CStarProcess::backgroundStyleFor(int langId)
{
    if (langId == 2052)
        return QStringLiteral("background-image: url(:/About/Start1.png);");
    if (langId == 1028)
        return QStringLiteral("background-image: url(:/About/Start3.png);");
    return QStringLiteral("background-image: url(:/About/Start2.png);");
}

void CStarProcess::Init()
{
    setCursor(Qt::WaitCursor);
    initPixmap();
    setTimer(3000);
}

void CStarProcess::initPixmap()
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setStyleSheet(backgroundStyleFor(gLanguage ? gLanguage->getLangID() : 1033));
}

void CStarProcess::setTimer(int ms)
{
    timerId = startTimer(ms, Qt::PreciseTimer);
}

void CStarProcess::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timerId)
        return;
    killTimer(timerId);
    timerId = 0;
    accept();
    close();
}

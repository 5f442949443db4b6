#pragma once

#include <QDialog>

namespace Ui {
class CStarProcess;
}

// The start-up splash: a frameless picture of the current language, shown
// modally until its timer closes it.
class CStarProcess : public QDialog
{
    Q_OBJECT
public:
    explicit CStarProcess(QWidget *parent = nullptr);
    ~CStarProcess() override;

    void Init();
    void initPixmap();
    void setTimer(int ms);

    // The splash picture's style for a language id.
    static QString backgroundStyleFor(int langId);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    Ui::CStarProcess *ui;
    int timerId = 0;
};

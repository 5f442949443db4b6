#pragma once

#include <QToolButton>

class TGolbalManager;

// A button of the custom-tools panel: runs one board command by its tool
// code; an unknown code gives a blank button that does nothing.
class CToolBtn : public QToolButton
{
    Q_OBJECT
public:
    CToolBtn(QWidget *parent, short code);

    short code() const { return m_code; }
    // The picture of a tool code (empty for an unknown one).
    static QString iconOf(short code);
    // Runs the code's command on `manager`; false for an unknown code.
    static bool run(short code, TGolbalManager *manager);

public slots:
    void on_BtnClick();

private:
    short m_code;
};

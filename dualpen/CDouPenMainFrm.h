#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

class QFrame;
class QToolButton;
class QPaintbox;
class TPageAttr;
class TkbNowSystemConfig;
class TGolbalManager;
class CUnDoReDo;
class CDouPenTCP;
class CDPStuMainToolFrm;
class CDPStuSecToolFrm;
class CCustomColor;
class CFillToolColor;

// The split board of dual-pen mode: the teacher writes on the lesson in the
// left half, the student on a page of their own in the right half, with the
// second pen arriving over the pen link. The student's page is never saved.
class CDouPenMainFrm : public QWidget
{
    Q_OBJECT
public:
    struct Layout
    {
        QRect teacher;
        QRect split;
        QRect student;
    };
    // How a desktop of `desktop` splits around a split line `splitWidth` wide.
    static Layout layoutFor(const QSize &desktop, int splitWidth);

    // `penPort` is the second-pen port; tests pass 0 for a free one.
    explicit CDouPenMainFrm(QWidget *parent = nullptr, quint16 penPort = 9998);
    ~CDouPenMainFrm() override;

    void SetGolbalManager(TGolbalManager *manager);
    void ReceiveMessage(int code, int a, int b);

    QPaintbox *teacherCanvas() const { return m_teacher; }
    QPaintbox *studentCanvas() const { return m_student; }
    TPageAttr *studentPage() const { return m_stuPage; }
    TkbNowSystemConfig *studentConfig() const { return m_stuConfig; }
    CDouPenTCP *penLink() const { return m_link; }
    CDPStuMainToolFrm *studentToolBar() const { return m_stuTool; }
    CDPStuSecToolFrm *studentPicker() const { return m_stuSec; }
    CCustomColor *studentPalette() const { return m_stuColor; }
    CFillToolColor *studentFillPalette() const { return m_stuFillColor; }
    QFrame *splitLine() const { return m_split; }
    QToolButton *exitButton() const { return m_exit; }

    // Lays the window out over a desktop of the given size.
    void toLayout(const QSize &desktop);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutHalves(const QSize &size);

    QFrame *m_split = nullptr;
    QFrame *m_ctls = nullptr;
    QToolButton *m_exit = nullptr;
    CDouPenTCP *m_link = nullptr;
    QPaintbox *m_teacher = nullptr;
    QPaintbox *m_student = nullptr;
    TPageAttr *m_stuPage = nullptr;
    CDPStuMainToolFrm *m_stuTool = nullptr;
    CDPStuSecToolFrm *m_stuSec = nullptr;
    CCustomColor *m_stuColor = nullptr;
    CFillToolColor *m_stuFillColor = nullptr;
    TGolbalManager *m_manager = nullptr;
    TkbNowSystemConfig *m_stuConfig = nullptr;
    CUnDoReDo *m_stuUndo = nullptr;
};

#include "classroom/CRandom.h"

#include "classroom/DesktopGrab.h"
#include "classroom/ScreenToolTexts.h"
#include "classroom/setrandom.h"
#include "engine/menus/ModalRun.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"

#include <QLabel>
#include <QPushButton>
#include <QTime>

namespace {
QString picture(int n)
{
    return QStringLiteral("background-image:url(:/RanDom/%1.jpg);").arg(n);
}
} // namespace

CRandom::CRandom(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CRandom"));
    setFixedSize(435, 178);
    for (int k = 1; k <= kCells; ++k) {
        auto *cell = new QLabel(this);
        cell->setObjectName(k == 1 ? QStringLiteral("label") : QStringLiteral("label_%1").arg(k));
        cell->setGeometry(10 + 60 * (k - 1), 50, 57, 57);
        cell->setStyleSheet(QStringLiteral("background-image: url(:/RanDom/8.jpg);"));
        cell->setFrameShape(QFrame::StyledPanel);
        m_cells[k - 1] = cell;
    }
    setButton = new QPushButton(this);
    setButton->setObjectName(QStringLiteral("setButton"));
    setButton->setGeometry(190, 130, 111, 23);
    startButton = new QPushButton(this);
    startButton->setObjectName(QStringLiteral("startButton"));
    startButton->setGeometry(311, 130, 111, 23);

    setWindowFlags(Qt::WindowStaysOnTopHint);
    for (int k = 1; k <= kCells; ++k) {
        m_timers[k - 1].setInterval(10);
        connect(&m_timers[k - 1], &QTimer::timeout, this, [this, k] { tick(k); });
    }
    const QString s = QStringLiteral("random");
    setButton->setText(ScreenToolTexts::text(s, QStringLiteral("btnSetting")));
    startButton->setText(ScreenToolTexts::text(s, QStringLiteral("btnStart")));
    setWindowTitle(ScreenToolTexts::text(s, QStringLiteral("windowtittle")));
    m_random.seed(quint32(QTime(0, 0).secsTo(QTime::currentTime())));
    setAttribute(Qt::WA_DeleteOnClose);
    const QRect desk = DesktopGrab::desktopRect();
    move(desk.width() / 2 - width() / 2, desk.height() / 2 - height() / 2);
    connect(startButton, &QPushButton::clicked, this, &CRandom::on_startButton_clicked);
    connect(setButton, &QPushButton::clicked, this, &CRandom::on_setButton_clicked);
}

int CRandom::cellX(int k, int count)
{
    if (count >= kCells)
        return 60 * (k - 1);
    // Centred on the window; integer division drops the half towards zero.
    return 435 / 2 + ((2 * k - count - 2) * 57) / 2;
}

void CRandom::showNumber(int k, int n)
{
    m_cells[k - 1]->setStyleSheet(picture(n));
}

void CRandom::empty(int k)
{
    m_cells[k - 1]->setStyleSheet(QStringLiteral("background-image:url();"));
}

void CRandom::endDraw()
{
    for (QTimer &t : m_timers)
        t.stop();
    for (int &t : m_ticks)
        t = 0;
    m_busy = 0;
}

void CRandom::on_startButton_clicked()
{
    if (m_busy)
        return;
    m_busy = 1;
    m_lastCount = m_count;
    for (int k = 1; k <= m_count; ++k)
        showNumber(k, m_count);
    m_timers[0].start(10);
}

void CRandom::tick(int k)
{
    if (++m_ticks[k - 1] == kTicks) {
        m_ticks[k - 1] = 0;
        m_timers[k - 1].stop();
        if (k < kCells && m_count >= k + 1)
            m_timers[k].start(10);
        else
            m_busy = 0;
    }
    // The numbers the cells before this one drew are taken.
    QList<int> free;
    for (int n = 1; n <= m_max; ++n) {
        bool taken = false;
        for (int j = 1; j < k; ++j)
            taken = taken || m_numbers[j - 1] == n;
        if (!taken)
            free << n;
    }
    if (free.isEmpty()) {
        // A maximum lowered during the draw can leave no number for this
        // cell: the draw ends here rather than searching for ever.
        endDraw();
        return;
    }
    int b;
    do {
        b = int(m_random.bounded(quint32(m_max + 1)));
    } while (!free.contains(b));
    m_numbers[k - 1] = b;
    showNumber(k, b);
}

void CRandom::on_setButton_clicked()
{
    setrandom dialog(this);
    if (ModalRun::execDialog(&dialog) != QDialog::Accepted)
        return;
    m_count = dialog.getnumber();
    m_max = dialog.getmax();
    // An emptied field reads 0: refused like a maximum below the count.
    if (m_max < m_count || m_count < 1) {
        CMessageBox box;
        const QString title = gLanguage ? gLanguage->getLangStr(QStringLiteral("random"), QStringLiteral("warring"), QStringLiteral("???")) : QStringLiteral("???");
        const QString text = gLanguage ? gLanguage->getLangStr(QStringLiteral("random"), QStringLiteral("warringword"), QStringLiteral("???")) : QStringLiteral("???");
        box.warningMessageBox(title, text);
        m_max = 49;
        m_count = 7;
    }
    const int n = m_count, m = m_lastCount;
    for (int k = 1; k <= n; ++k)
        m_cells[k - 1]->setGeometry(cellX(k, n), 50, 57, 57);
    if (n <= m) {
        for (int k = 1; k <= n; ++k)
            showNumber(k, m_numbers[k - 1]);
        for (int k = n + 1; k <= kCells; ++k)
            empty(k);
    } else {
        for (int k = 1; k <= m; ++k)
            showNumber(k, m_numbers[k - 1]);
        for (int k = n; k <= kCells; ++k)
            empty(k);
    }
    for (int k = 1; k <= kCells; ++k)
        m_cells[k - 1]->setFrameShape(k > n ? QFrame::NoFrame : n <= m ? QFrame::Box : QFrame::StyledPanel);
}

#pragma once

#include <QDialog>
#include <QRandomGenerator>
#include <QTimer>

class QLabel;
class QPushButton;

// The random-number picker: draws up to seven different numbers between 1
// and a maximum, one cell after the other; each running cell changes its
// number every 10 ms for 51 ticks and keeps the last.
class CRandom : public QDialog
{
    Q_OBJECT
public:
    explicit CRandom(QWidget *parent = nullptr);

    static constexpr int kCells = 7;
    static constexpr int kTicks = 51;
    // Left edge of cell k (1-based) when `count` cells are shown.
    static int cellX(int k, int count);

    int maximum() const { return m_max; }
    int count() const { return m_count; }
    bool isDrawing() const { return m_busy != 0; }
    int number(int k) const { return m_numbers[k - 1]; }
    QLabel *cell(int k) const { return m_cells[k - 1]; }
    QPushButton *startButton = nullptr;
    QPushButton *setButton = nullptr;

    // Restarts the number sequence (a new picker seeds from the time of day).
    void seed(quint32 value) { m_random.seed(value); }
    // One tick of cell k, as its timer gives it.
    void tick(int k);

private slots:
    void on_startButton_clicked();
    void on_setButton_clicked();

private:
    void showNumber(int k, int n);
    void empty(int k);
    void endDraw();

    QLabel *m_cells[kCells] = {};
    QTimer m_timers[kCells];
    int m_ticks[kCells] = {};
    int m_numbers[kCells] = {8, 8, 8, 8, 8, 8, 8};
    int m_max = 49;
    int m_count = 7;
    int m_busy = 0;
    int m_lastCount = 8;
    QRandomGenerator m_random;
};

#pragma once

#include <QColor>
#include <QComboBox>
#include <QIcon>

// A combo box of the toolkit's named colours, each with a colour square. A
// colour that no name gives is remembered and handed back unchanged, so a
// dialog never writes an invalid colour into a fill.
class CColorNameCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit CColorNameCombo(QWidget *parent = nullptr);

    static QIcon createIcon(const QString &name);
    // Selects the item of that exact name (case-sensitive), or nothing.
    void setColorName(const QString &name);
    // Selects the last name that gives exactly this colour; with no such
    // name nothing is selected and the colour itself is kept.
    void setColor(const QColor &colour);
    QColor color() const;
    // The last colour name whose colour equals c, or "".
    static QString nameOf(const QColor &c);

private:
    QColor unnamed;
};

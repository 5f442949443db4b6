/*
 * Maps colours to list items and back by name: color() reads the selected item's name, or the kept
 * colour when the index is below zero.
 */
#include "properties/CColorNameCombo.h"

#include <QPixmap>

CColorNameCombo::CColorNameCombo(QWidget *parent) : QComboBox(parent)
{
    // Carries data: the language loader leaves it alone.
    setWhatsThis(QStringLiteral("0"));
    for (const QString &name : QColor::colorNames())
        addItem(createIcon(name), name, QColor::fromString(name));
}

QIcon CColorNameCombo::createIcon(const QString &name)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor::fromString(name));
    return QIcon(pixmap);
}

void CColorNameCombo::setColorName(const QString &name)
{
    // Dropping the kept colour first means an unknown name leaves color() invalid, not stale.
    unnamed = QColor();
    setCurrentIndex(findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString CColorNameCombo::nameOf(const QColor &c)
{
    QString found;
    // The loop has no early exit, so of the equal colours aqua and cyan the later name, cyan, is
    // returned.
    for (const QString &name : QColor::colorNames())
        if (QColor::fromString(name) == c)
            found = name;
    return found;
}

void CColorNameCombo::setColor(const QColor &colour)
{
    const QString name = nameOf(colour);
    setColorName(name);
    if (currentIndex() < 0)
        unnamed = colour;
}

QColor CColorNameCombo::color() const
{
    if (currentIndex() < 0)
        return unnamed;
    return QColor::fromString(currentText());
}

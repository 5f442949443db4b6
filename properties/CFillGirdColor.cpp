/*
 * Wraps two named-colour combos in a small OK/Cancel dialog. It stores no colours itself: setters
 * and getters pass straight through to the combos, so the caller sets both colours, runs the
 * dialog and, if it was accepted, reads them before deleting it.
 */
#include "properties/CFillGirdColor.h"

#include "properties/CColorNameCombo.h"
#include "properties/FillCommon.h"
#include "services/CMultiLanguage.h"

#include <QLabel>
#include <QPushButton>

using FillCommon::rightLabel;

CFillGirdColor::CFillGirdColor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CFillGirdColor"));
    setFixedSize(320, 140);
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    rightLabel(this, "labFrontColor", QRect(0, 10, 191, 20));
    front = new CColorNameCombo(this);
    front->setObjectName(QStringLiteral("frontColor"));
    front->setGeometry(197, 6, 110, 27);
    rightLabel(this, "labBackColor", QRect(0, 60, 191, 20));
    back = new CColorNameCombo(this);
    back->setObjectName(QStringLiteral("backColor"));
    back->setGeometry(197, 56, 110, 27);
    cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setGeometry(136, 96, 85, 27);
    ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setGeometry(227, 96, 85, 27);
    // As the default button, OK also answers the Enter key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (gLanguage)
        gLanguage->LoadLanguage(this, objectName());
}

// A name that is not in the list clears the selection, and the getter then returns an invalid
// colour.
void CFillGirdColor::setFrontColor(const QString &name) { front->setColorName(name); }
void CFillGirdColor::setBackColor(const QString &name) { back->setColorName(name); }
// Unlike a name, a colour missing from the list survives and is returned unchanged.
void CFillGirdColor::setFrontColor(const QColor &colour) { front->setColor(colour); }
void CFillGirdColor::setBackColor(const QColor &colour) { back->setColor(colour); }
QColor CFillGirdColor::frontColor() const { return front->color(); }
QColor CFillGirdColor::backColor() const { return back->color(); }

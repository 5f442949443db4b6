#include "classroom/GroupBox.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {
QPushButton *imageButton(QWidget *parent, const char *name, const QString &picture, int x)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, 0, 21, 21);
    b->setStyleSheet(QStringLiteral("background-image: url(%1);").arg(picture));
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(21, 21));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

GroupBox::GroupBox(QWidget *parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("GroupBox"));
    setTitle(QString());
    setFlat(true);
    setStyleSheet(QStringLiteral("QGroupBox { border: 0; margin: 0; padding: 0; }"));
    resize(42, 28);
    pushButton = imageButton(this, "pushButton", QStringLiteral(":/Other/BLANK1.png"), 0);
    pushButton_2 = imageButton(this, "pushButton_2", QStringLiteral(":/Other/BLANK2.png"), 20);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        setGeometry(avail.width() - 42, avail.height() - 21, 42, 21);
    }
}

void GroupBox::placeBottomRight(int width)
{
    if (QWidget *owner = parentWidget())
        setGeometry(owner->width() - width, owner->height() - 21, width, 21);
}

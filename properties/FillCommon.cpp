#include "properties/FillCommon.h"

#include "document/CFillAttributeClass.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "services/ToolButtonStyle.h"

#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace FillCommon
{
CFillAttributeClass *targetFill(TkbNowSystemConfig *config, int target)
{
    if (!config)
        return nullptr;
    if (target == ToolTarget)
        return &config->toolFillAttri;
    if (target == PageTarget)
        return &config->pageFillAttri;
    return nullptr;
}

void commitFill(int target, CFillAttributeClass *fill)
{
    if (target == PageTarget && fill && gServiceManager)
        gServiceManager->toSetPageFill(fill);
}

void setGradientStops(CFillAttributeClass *fill, int style, const QList<QPair<qreal, QColor>> &stops)
{
    if (!fill)
        return;
    QList<QColor> colours;
    QList<float> positions;
    for (const auto &stop : stops) {
        colours << stop.second;
        positions << float(stop.first);
    }
    fill->setFillStyle(4);
    fill->setGradientFillAttri(style, &colours, &positions, int(colours.size()));
}

static qint64 monotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

std::function<qint64()> clickClock = monotonicMs;

qint64 clickNow()
{
    return clickClock();
}

static int execDialog(QDialog *dialog)
{
    return dialog->exec();
}

std::function<int(QDialog *)> runDialog = execDialog;

static QColor execColorDialog(const QColor &initial, QWidget *parent)
{
    return QColorDialog::getColor(initial, parent);
}

std::function<QColor(const QColor &, QWidget *)> runColorDialog = execColorDialog;

static QString execOpenPicture()
{
    QFileDialog dialog(nullptr, QString(), QDir::homePath(),
                       text(QStringLiteral("CPictureFill"), QStringLiteral("pictureFilter")));
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowStaysOnTopHint);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (runDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

std::function<QString()> runOpenPicture = execOpenPicture;

static QRect screenArea(const QPoint &at)
{
    QScreen *screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

std::function<QRect(const QPoint &)> availableArea = screenArea;

QPoint keepInside(QPoint wanted, int w, int h, const QRect &area)
{
    if (!area.isValid())
        return wanted;
    if (wanted.x() + w > area.right() + 1)
        wanted.setX(area.right() + 1 - w);
    if (wanted.y() + h > area.bottom() + 1)
        wanted.setY(area.bottom() + 1 - h);
    wanted.setX(qMax(wanted.x(), area.left()));
    wanted.setY(qMax(wanted.y(), area.top()));
    return wanted;
}

QString text(const QString &section, const QString &key)
{
    return gLanguage ? gLanguage->getLangStr(section, key, QStringLiteral("???")) : key;
}

QLabel *rightLabel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void okCancelRow(QDialog *dialog, const QRect &geometry, QPushButton **cancel, QPushButton **ok)
{
    auto *row = new QWidget(dialog);
    row->setObjectName(QStringLiteral("layoutWidget"));
    row->setGeometry(geometry);
    auto *layout = new QHBoxLayout(row);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    *cancel = new QPushButton(row);
    (*cancel)->setObjectName(QStringLiteral("cancel"));
    *ok = new QPushButton(row);
    (*ok)->setObjectName(QStringLiteral("ok"));
    (*ok)->setDefault(true);
    layout->addWidget(*cancel);
    layout->addWidget(*ok);
    QObject::connect(*ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

QString quickButtonStyle()
{
    return QStringLiteral(
        "background-color: qradialgradient(spread:pad, cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, "
        "stop:0 rgba(255, 235, 235, 206), stop:0.35 rgba(255, 188, 188, 80), "
        "stop:0.4 rgba(255, 162, 162, 80), stop:0.425 rgba(255, 132, 132, 156), "
        "stop:0.44 rgba(252, 128, 128, 80), stop:1 rgba(255, 255, 255, 0));\n");
}

QString moreButtonStyle()
{
    return toolButtonStyle();
}
} // namespace FillCommon

#include "classroom/ScreenOverlay.h"

#include "classroom/GroupBox.h"
#include "classroom/ScreenToolTexts.h"
#include "classroom/Slider.h"
#include "document/PictureReader.h"
#include "engine/commands/CInsertMenuCallBack.h"
#include "engine/menus/ModalRun.h"
#include "services/CFileSaveOpenDialog.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

std::function<QColor(const QColor &, QWidget *)> ScreenOverlay::pickColour;
std::function<QString()> ScreenOverlay::pickPicture;

ScreenOverlay::ScreenOverlay(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    m_slider = new Slider(nullptr);
    m_slider->previewOn(this);
}

ScreenOverlay::~ScreenOverlay()
{
    delete m_slider;
}

QString ScreenOverlay::blankText(const char *key)
{
    return ScreenToolTexts::text(QStringLiteral("blank"), QLatin1String(key));
}

void ScreenOverlay::setOpacity(double opacity)
{
    m_opacity = opacity;
    setWindowOpacity(opacity);
}

void ScreenOverlay::setcustomclarity1()
{
    m_slider->chooseOpacity(this, m_opacity);
}

void ScreenOverlay::setcustomclarity(int position)
{
    setWindowOpacity(position / 100.0);
}

void ScreenOverlay::setBackgroundColour(const QColor &colour)
{
    setPalette(QPalette(colour));
    setAutoFillBackground(true);
    update();
}

void ScreenOverlay::addColourMenu(QMenu *menu, const QString &title, const Colours &c)
{
    QMenu *colours = menu->addMenu(title);
    connect(colours->addAction(blankText("blank")), &QAction::triggered, this, c.black);
    connect(colours->addAction(blankText("blue")), &QAction::triggered, this, c.blue);
    connect(colours->addAction(blankText("gray")), &QAction::triggered, this, c.gray);
    connect(colours->addAction(blankText("customcolor")), &QAction::triggered, this, [this, c] {
        const QColor chosen = askColour(c.customStart, c.customTitle);
        if (chosen.isValid())
            setBackgroundColour(chosen);
    });
}

QColor ScreenOverlay::askColour(const QColor &start, const QString &title)
{
    if (pickColour)
        return pickColour(start, this);
    QColorDialog dialog(start, this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(title);
    if (ModalRun::execDialog(&dialog) == QDialog::Accepted)
        return dialog.selectedColor();
    return QColor();
}

void ScreenOverlay::addClarityMenu(QMenu *menu, std::function<void()> opaque)
{
    if (!OSInfo::isCompositeRun())
        return;
    QMenu *clarity = menu->addMenu(blankText("clarity"));
    connect(clarity->addAction(blankText("clarityOne")), &QAction::triggered, this, &ScreenOverlay::setclarityone);
    connect(clarity->addAction(blankText("clarityTwo")), &QAction::triggered, this, &ScreenOverlay::setclaritytwo);
    connect(clarity->addAction(blankText("clarityThree")), &QAction::triggered, this,
            &ScreenOverlay::setclaritythree);
    connect(clarity->addAction(blankText("unclarity")), &QAction::triggered, this, opaque);
    connect(clarity->addAction(blankText("customclarity")), &QAction::triggered, this,
            &ScreenOverlay::setcustomclarity1);
}

QString ScreenOverlay::askPicturePath()
{
    if (pickPicture)
        return pickPicture();
    CFileSaveOpenDialog dialog;
    return dialog.getOpenFileName(QString(), 2);
}

QImage ScreenOverlay::readCoverPicture(const QString &path, const QSize &cover)
{
    PictureReader::Status status = PictureReader::Status::Ok;
    const QImage picture = PictureReader::decodeFileScaled(
        path,
        [&cover](const PictureReader::Info &whole) -> std::optional<QSize> {
            return whole.size.isValid() && !cover.isEmpty()
                ? whole.size.scaled(cover, Qt::KeepAspectRatioByExpanding)
                : QSize();
        },
        &status);
    if (picture.isNull())
        CInsertMenuCallBack::showPictureRefused(path, status);
    return picture;
}

QImage ScreenOverlay::askBackgroundPicture()
{
    const QString path = askPicturePath();
    if (path.isEmpty())
        return QImage();
    return readCoverPicture(path, size());
}

void ScreenOverlay::setBackgroundPicture(const QImage &picture, const QSize &size)
{
    QImage ground(size, QImage::Format_ARGB32);
    ground.fill(Qt::white);
    {
        QPainter p(&ground);
        p.drawImage(QRect(QPoint(0, 0), size), picture);
    }
    QPalette palette;
    palette.setBrush(QPalette::All, backgroundRole(), QBrush(ground));
    setPalette(palette);
    setAutoFillBackground(true);
    update();
}

GroupBox *ScreenOverlay::makeButtonBox()
{
    if (!m_box) {
        m_box = new GroupBox(this);
        connect(m_box->pushButton, &QPushButton::clicked, this, &ScreenOverlay::showcontextmenu);
        connect(m_box->pushButton_2, &QPushButton::clicked, this, &QWidget::close);
    }
    return m_box;
}

void ScreenOverlay::showcontextmenu()
{
    QMenu menu;
    buildMenu(&menu);
    ModalRun::execMenu(&menu, QCursor::pos());
}

void ScreenOverlay::contextMenuEvent(QContextMenuEvent *)
{
    showcontextmenu();
}

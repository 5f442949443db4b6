#include "classroom/Blank.h"

#include "classroom/DesktopGrab.h"
#include "classroom/GroupBox.h"
#include "classroom/ScreenToolTexts.h"
#include "classroom/customtext.h"
#include "classroom/setdisplaytime.h"
#include "engine/menus/ModalRun.h"
#include "services/CMultiLanguage.h"
#include "services/SafeSaveFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QWindow>

std::function<bool(QFont &, QWidget *)> Blank::pickFont;

namespace {
const QString kGroup = QStringLiteral("blank/");

bool isCtrlAlt(Qt::KeyboardModifiers m)
{
    return m == (Qt::ControlModifier | Qt::AltModifier);
}
} // namespace

Blank::Blank(QWidget *parent, Qt::WindowFlags) : ScreenOverlay(parent)
{
    setObjectName(QStringLiteral("Blank"));
    setWindowTitle(QStringLiteral("Blank"));
    resize(400, 300);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_text = blankText("textone");
    m_opacity = 0.99;
    m_settings = ScreenToolTexts::openAppSettings(QStringLiteral("SystemSetting.ini"));
    m_font = QApplication::font();
    m_font.setPointSize(30);
    setWindowOpacity(0.99);
    setAttribute(Qt::WA_MouseTracking);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0, 0, 0)));
    readSettings();
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(DesktopGrab::desktopRect());
    makeButtonBox()->setGeometry(width() - 41, height() - 21, 41, 21);
    m_box->show();
    // A click on the cover beside an open box makes the toolkit ask the
    // window manager to activate the cover, which then raises it over the
    // box (openbox does, for a cover that spans the screen): the teacher
    // sees no box, and the cover, blocked by it, answers nothing. Whatever
    // box blocks the cover takes the keyboard back at once, and stays above.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *now) {
        if (now && now == windowHandle())
            bringBoxForward();
    });
}

Blank::~Blank()
{
    delete m_customText.data();
    delete m_settings;
}

void Blank::readSettings()
{
    if (!m_settings->value(kGroup + QStringLiteral("flagvalue"), false).toBool())
        return;
    const QVariant colour = m_settings->value(kGroup + QStringLiteral("backgroundcolorvalue"));
    if (colour.isValid())
        setPalette(QPalette(colour.value<QColor>()));
    // A missing or out-of-range opacity would leave the cover invisible or
    // unusable: missing means the default, anything else is kept in range.
    bool ok = false;
    double opacity = m_settings->value(kGroup + QStringLiteral("clarityvalue")).toDouble(&ok);
    if (!ok)
        opacity = 0.99;
    setOpacity(qBound(0.2, opacity, 1.0));
    if (!m_settings->contains(kGroup + QStringLiteral("backgroundpicturevalue")))
        return;
    m_picturePath = m_settings->value(kGroup + QStringLiteral("backgroundpicturevalue")).toString();
    if (m_settings->contains(kGroup + QStringLiteral("textvalue")))
        setText(m_settings->value(kGroup + QStringLiteral("textvalue")).toString());
}

void Blank::writeSettings()
{
    // Through the safe save: the other groups of the shared settings file
    // survive, and a failed write leaves the file as it was.
    SafeSaveFile::saveSettings(m_settings->fileName(), [&](QSettings &ini) {
        ini.setValue(kGroup + QStringLiteral("backgroundcolorvalue"),
                     palette().brush(QPalette::Current, QPalette::Window).color());
        ini.setValue(kGroup + QStringLiteral("textvalue"), m_text);
        ini.setValue(kGroup + QStringLiteral("clarityvalue"), m_opacity);
        ini.setValue(kGroup + QStringLiteral("backgroundpicturevalue"), m_picturePath);
        ini.setValue(kGroup + QStringLiteral("flagvalue"), true);
    });
}

QWidget *Blank::openBox() const
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != this && modal->isVisible() ? modal : nullptr;
}

void Blank::bringBoxForward()
{
    if (QWidget *box = openBox()) {
        box->raise();
        box->activateWindow();
    }
}

// A box of the cover's own: a window of its own kept above the cover (the
// window manager keeps it with the cover, as its dialog), modal to it.
void Blank::makeOwnBox(QDialog *box)
{
    box->setWindowFlags(box->windowFlags() | Qt::WindowStaysOnTopHint);
    box->setWindowModality(Qt::WindowModal);
}

void Blank::setText(const QString &text)
{
    m_text = text;
    update();
}

void Blank::setblue()
{
    QPalette p = QApplication::palette();
    p.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(0, 125, 250)));
    setPalette(p);
    update();
}

QPoint Blank::textOrigin() const
{
    const int p = m_font.pointSize();
    return QPoint(width() / 2 - (p * int(m_text.size())) / 2, height() / 2);
}

void Blank::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QColor(Qt::red));
    painter.setFont(m_font);
    painter.drawText(textOrigin(), m_text);
}

void Blank::buildMenu(QMenu *menu)
{
    // The blue of the black screen keeps the rest of the default palette.
    addColourMenu(menu, blankText("backcolor"),
                  {[this] { setblank(); }, [this] { setblue(); }, [this] { setgray(); }, QColor(Qt::green),
                   QStringLiteral("Select Color")});
    QMenu *texts = menu->addMenu(blankText("text"));
    connect(texts->addAction(blankText("textone")), &QAction::triggered, this, &Blank::settextone);
    connect(texts->addAction(blankText("texttwo")), &QAction::triggered, this, &Blank::settexttwo);
    connect(texts->addAction(blankText("textthree")), &QAction::triggered, this, &Blank::settexthree);
    connect(texts->addAction(blankText("textfour")), &QAction::triggered, this, &Blank::settextfour);
    connect(texts->addAction(blankText("customtext")), &QAction::triggered, this, &Blank::setcustomtext);
    connect(menu->addAction(blankText("typeface")), &QAction::triggered, this, &Blank::settypeface);
    addClarityMenu(menu, [this] { setunclarity(); });
    connect(menu->addAction(blankText("settime")), &QAction::triggered, this, &Blank::settime);
    connect(menu->addAction(blankText("backgroundpicture")), &QAction::triggered, this,
            qOverload<>(&Blank::backgroundpicture));
    connect(menu->addAction(blankText("returndefault")), &QAction::triggered, this, &Blank::setdefault);
    connect(menu->addAction(blankText("quit")), &QAction::triggered, this, &QWidget::close);
}

void Blank::setcustomtext()
{
    delete m_customText.data();
    // The cover keeps itself above every other window: the box belongs to
    // it, above it and modal to it, or the teacher could neither see it nor
    // answer it.
    auto *dialog = new customtext(this);
    makeOwnBox(dialog);
    m_customText = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The on-screen keyboard beside the dialog exists only on macOS; the
    // desktop's own input methods serve elsewhere.
    const bool accepted = ModalRun::execDialog(dialog) == QDialog::Accepted;
    if (!accepted || !m_customText)
        return;
    setText(dialog->text);
    QSettings *lang = gLanguage ? gLanguage->getSettingsPath() : nullptr;
    if (!lang)
        return;
    const int index = lang->value(kGroup + QStringLiteral("customtexti"), 0).toInt() + 1;
    const QString text = dialog->text;
    // Through the safe save, and read back into the language texts: they
    // are never written from memory over the file.
    SafeSaveFile::saveSettings(lang->fileName(), [&](QSettings &ini) {
        ini.setValue(kGroup + QStringLiteral("customtexti"), index);
        if (index >= 1 && index <= 3)
            ini.setValue(kGroup + QStringLiteral("customtext%1").arg(index), text);
        if (index == 3)
            ini.setValue(kGroup + QStringLiteral("customtexti"), 0);
    });
    lang->sync();
    update();
}

void Blank::settypeface()
{
    QFont chosen = m_font;
    bool accepted = false;
    if (pickFont) {
        accepted = pickFont(chosen, this);
    } else {
        QFontDialog dialog(m_font, this);
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        dialog.setWindowTitle(QString());
        accepted = ModalRun::execDialog(&dialog) == QDialog::Accepted;
        chosen = dialog.selectedFont();
    }
    if (accepted)
        m_font = chosen;
    showFullScreen();
    update();
}

void Blank::settime()
{
    // Like the own-text box: the cover's, above it and modal to it.
    setdisplaytime dialog(this, Qt::Dialog | Qt::WindowStaysOnTopHint);
    makeOwnBox(&dialog);
    if (ModalRun::execDialog(&dialog) == QDialog::Accepted)
        startLock(dialog.geth() * 3600000 + dialog.getm() * 60000 + dialog.gets() * 1000);
    showFullScreen();
}

void Blank::startLock(int ms)
{
    startTimer(ms);
    if (!m_locked) {
        installEventFilter(this);
        m_locked = true;
    }
}

void Blank::backgroundpicture()
{
    const QString path = askPicturePath();
    if (!path.isEmpty() && QFileInfo::exists(path))
        backgroundpicture(path);
}

void Blank::backgroundpicture(const QString &path)
{
    if (path.isEmpty())
        return;
    const QSize desk = DesktopGrab::desktopRect().size();
    const QImage picture = readCoverPicture(path, desk);
    if (picture.isNull())
        return;
    QPalette palette = QApplication::palette();
    palette.setBrush(QPalette::All, backgroundRole(),
                     QBrush(picture.scaled(desk, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    setPalette(palette);
    setAutoFillBackground(true);
    update();
}

void Blank::setdefault()
{
    m_text = blankText("textone");
    setOpacity(0.99);
    m_font.setPointSize(30);
    update();
    setPalette(QPalette(QColor(0, 0, 0)));
}

bool Blank::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        break;
    default:
        return false;
    }
    QCursor::setPos(geometry().topLeft());
    const auto modifiers = static_cast<QInputEvent *>(event)->modifiers();
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    const int code = key ? static_cast<QKeyEvent *>(event)->key() : 0;
    if (modifiers == Qt::AltModifier || code == Qt::Key_F4) {
        m_refuseClose = true;
        return true;
    }
    if (isCtrlAlt(modifiers) && code == Qt::Key_E) {
        m_refuseClose = false;
        close();
        return false;
    }
    return true;
}

void Blank::timerEvent(QTimerEvent *)
{
    m_refuseClose = false;
    removeEventFilter(this);
    m_locked = false;
    close();
}

void Blank::mousePressEvent(QMouseEvent *) {}

void Blank::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        close();
}

void Blank::keyPressEvent(QKeyEvent *event)
{
    if (isCtrlAlt(event->modifiers()) && event->key() == Qt::Key_E)
        close();
}

void Blank::closeEvent(QCloseEvent *event)
{
    if (m_customText) {
        m_customText->close();
        m_customText->deleteLater();
        m_customText = nullptr;
    }
    writeSettings();
    if (m_refuseClose)
        event->ignore();
    else
        event->accept();
}

#include "engine/QPaintbox.h"

#include "document/ExportRun.h"
#include "document/FrameBudget.h"
#include "document/FillCost.h"
#include "document/PageEdit.h"
#include "document/RenderQueue.h"
#include "document/StoredPicture.h"
#include "instruments/MediaCanvas.h"

#include "document/CAnmtAttri.h"
#include "document/CCommonUse.h"
#include "document/FigureContainer.h"
#include "document/LessonHtml.h"
#include "document/TPageAttr.h"
#include "engine/EngineLog.h"
#include "engine/Globals.h"
#include "engine/TAcionCategory.h"
#include "engine/TGolbalManager.h"
#include "engine/commands/CInsertMenuCallBack.h"
#include "engine/links/CLinkCtlWidget.h"
#include "engine/menus/CRightMenuCtl.h"
#include "engine/TPaintBoxAbstractAction.h"
#include "engine/tools/TSelectionAction.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/DefineCursor.h"
#include "services/OSInfo.h"
#include "services/TkbNowSystemConfig.h"

#include <QAudioOutput>
#include <QCursor>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <optional>
#include <QUrl>

QPaintbox::QPaintbox(QWidget *parent, int style)
    : QWidget(parent)
    , m_style(style)
{

    QSize size(1920, 1080);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        size = screen->geometry().size();
    m_image = new QPixmap(size);
    if (m_style == 2 || m_style == 3 || m_style == 4) {
        m_image->fill(Qt::transparent);
    } else {
        m_image->fill(Qt::transparent);
        QPainter painter(m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.drawRect(QRect(QPoint(0, 0), size));
    }
    m_drawBrush = new QBrush(*m_image);

    m_actions = new TAcionCategory;
    m_actions->SetPaintBox(this);
    m_actions->SetShowDrawImage(m_image);

    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    installEventFilter(this);

    connect(&RenderQueue::instance(), &RenderQueue::ready, this, [this] {
        if (!m_picturesDue || m_readyQueued)
            return;
        // Many pictures come ready together: one paint takes them all.
        m_readyQueued = true;
        QTimer::singleShot(40, this, &QPaintbox::picturesReady);
    });
    connect(&ExportRun::instance(), &ExportRun::started, this, &QPaintbox::holdPicture);
    connect(&ExportRun::instance(), &ExportRun::ended, this, &QPaintbox::letGoPicture);
}

void QPaintbox::holdPicture()
{
    // A paint asked for and not made yet is made now, while the lesson is
    // still the board's alone.
    if (m_paintMode != 0 && isVisible())
        repaint();
    m_held = m_image->copy();
    // With what the current tool shows over the page (a selection's frame).
    {
        QPainter painter(&m_held);
        if (TPaintBoxAbstractAction *tool = m_actions->getAction())
            tool->toDraw(&painter);
    }
    m_holding = true;
    m_pageAfterHold = false;
    m_imageAfterHold = false;
}

void QPaintbox::letGoPicture()
{
    if (!m_holding)
        return;
    m_holding = false;
    m_held = QPixmap();
    if (m_imageAfterHold)
        toDrawInDrawImage();
    if (m_pageAfterHold)
        request(1, rect());
    else if (m_paintMode != 0)
        update();
    else
        request(2, rect());
}

void QPaintbox::picturesReady()
{
    m_readyQueued = false;
    if (!m_picturesDue || !m_pageAttri)
        return;
    // Not under a pen or a drag: the page is painted from the document, and
    // a tool in the middle of its work draws over it.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        m_readyQueued = true;
        QTimer::singleShot(200, this, &QPaintbox::picturesReady);
        return;
    }
    m_picturesDue = false;
    request(1, rect());
}

QPaintbox::~QPaintbox()
{
    toCloseLink();
    delete m_actions;
    delete m_drawBrush;
    delete m_image;
}

TkbNowSystemConfig *QPaintbox::liveConfig() const
{
    if (m_manager && m_manager->getNowSystemConfig())
        return m_manager->getNowSystemConfig();
    return m_actions->getNowSystemConfig();
}

void QPaintbox::request(int mode, const QRect &area)
{
    if (m_holding && (mode == 1 || mode == 3 || mode == 8))
        m_pageAfterHold = true;
    m_paintMode = mode;
    emit repaintRequested(mode, area);
    update(area);
}

void QPaintbox::request(int mode, const QRegion &region)
{
    if (m_holding && (mode == 1 || mode == 3 || mode == 8))
        m_pageAfterHold = true;
    m_paintMode = mode;
    emit repaintRequested(mode, region.boundingRect());
    update(region);
}

void QPaintbox::PaintRegion0(int x, int y, int w, int h) { request(0, QRect(x, y, w, h)); }
void QPaintbox::PaintRegion1(int x, int y, int w, int h) { request(1, QRect(x, y, w, h)); }
void QPaintbox::PaintRegion2(int x, int y, int w, int h) { request(2, QRect(x, y, w, h)); }
void QPaintbox::PaintRegion3(int x, int y, int w, int h) { request(3, QRect(x, y, w, h)); }
void QPaintbox::PaintRegion4(int x, int y, int w, int h) { request(4, QRect(x, y, w, h)); }
void QPaintbox::PaintRegion5(const QRegion &region) { request(5, region); }

void QPaintbox::PaintRegion6(const QRegion &region, QImage *image)
{
    m_callerImage = image;
    request(6, region);
}

void QPaintbox::PaintRegion7(const QRegion &region, QImage *image)
{
    m_callerImage = image;
    request(7, region);
}

void QPaintbox::PaintPageArea(const QRect &area)
{
    const QRect inside = area & rect();
    if (!inside.isEmpty())
        request(8, inside);
}

void QPaintbox::drawBackground(QPainter *painter)
{
    const QRect whole(0, 0, width(), height());
    switch (m_style) {
    case 0:
        if (m_pageAttri)
            m_pageAttri->toDrawBK(painter, QRectF(whole));
        break;
    case 2:
    case 3:
    case 4: {
        const QPainter::CompositionMode old = painter->compositionMode();
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->fillRect(QRect(QPoint(0, 0), m_image->size()), Qt::transparent);
        painter->setCompositionMode(old);
        break;
    }
    default:
        painter->fillRect(whole, Qt::white);
        break;
    }
}

void QPaintbox::toDrawInDrawImage()
{
    if (!m_pageAttri)
        return;
    if (m_holding) {
        m_imageAfterHold = true;
        return;
    }
    const FrameBudget::Frame frame{quintptr(m_pageAttri)};
    const StoredPicture::ShownScope shown{quintptr(m_pageAttri)};
    const FrameBudget::WaitingNoted due{frame, &m_picturesDue};
    {
        QPainter painter(m_image);
        drawBackground(&painter);
    }
    QPainter painter(m_image);
    m_pageAttri->toDrawElement(&painter, m_style, nullptr, true);
}

void QPaintbox::toSetDrawBrush()
{
    // The brush keeps its own copy of the page, painted over in place each
    // time. Sharing the page's pixels instead made the next paint on the page
    // copy them into a newly allocated page-sized block at every stroke; when
    // the allocator had to take that block from the system, the pen stalled
    // while thousands of fresh memory pages were faulted in.
    if (!m_brushPicture.isNull() && m_brushPictureKey == m_image->cacheKey())
        return; // the page has not been painted since the brush took it
    // Let go of the brush's hold first, so that the copy below is painted in
    // place instead of detaching into yet another block.
    m_drawBrush->setTexture(QPixmap());
    if (m_brushPicture.size() != m_image->size()
        || m_brushPicture.devicePixelRatio() != m_image->devicePixelRatio()) {
        m_brushPicture = QPixmap(m_image->size());
        m_brushPicture.setDevicePixelRatio(m_image->devicePixelRatio());
        // Of the page's own format, so that the copy is a plain blit and
        // keeps a transparent page transparent.
        if (m_image->hasAlphaChannel())
            m_brushPicture.fill(Qt::transparent);
    }
    {
        QPainter painter(&m_brushPicture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(0, 0, *m_image);
    }
    m_drawBrush->setTexture(m_brushPicture);
    // A painter still open on the page may go on drawing without the page's
    // key changing: then the next call must copy again.
    m_brushPictureKey = m_image->paintingActive() ? 0 : m_image->cacheKey();
}

void QPaintbox::paintEvent(QPaintEvent *event)
{
    // An export is drawing the lesson's objects on another thread: the
    // canvas shows what it held, and the paint asked for waits for the end.
    if (m_holding) {
        QPainter p(this);
        p.drawPixmap(event->rect(), m_held, event->rect());
        return;
    }
    const int mode = m_paintMode;
    const QRect dirty = event->rect();
    // The page's costly objects share one frame's budget on this thread;
    // the rest are made off it and drawn when ready. Pictures of the page
    // are drawn from what the render queue has ready. A picture of the page
    // asked for by other code (7) is drawn whole.
    std::optional<FrameBudget::Frame> frame;
    std::optional<StoredPicture::ShownScope> shown;
    std::optional<FrameBudget::WaitingNoted> due;
    if (mode != 7) {
        frame.emplace(quintptr(m_pageAttri));
        shown.emplace(quintptr(m_pageAttri));
        due.emplace(*frame, &m_picturesDue);
    }

    auto blit = [&](QPainter &p) { p.drawPixmap(dirty, *m_image, dirty); };
    auto overlay = [&](QPainter &p) {
        if (TPaintBoxAbstractAction *tool = m_actions->getAction())
            tool->toDraw(&p);
    };

    switch (mode) {
    case 1:
    case 8: {
        if (!m_pageAttri)
            return;
        // 8: only the area to paint again (with whatever else is due in
        // this paint); everything outside it is clipped away.
        const bool clipped = mode == 8 && dirty != rect();
        {
            QPainter painter(m_image);
            if (clipped)
                painter.setClipRect(dirty);
            drawBackground(&painter);
        }
        // The brush holds the page's background, so that figures can paint
        // it back where they need to; a clipped paint needs it only inside.
        toSetDrawBrush();
        {
            QPainter painter(m_image);
            if (clipped)
                painter.setClipRect(dirty);
            m_pageAttri->toDrawElement(&painter, m_style, m_drawBrush, true);
        }
        QPainter p(this);
        blit(p);
        break;
    }
    case 2: {
        QPainter p(this);
        blit(p);
        overlay(p);
        break;
    }
    case 3: {
        if (!m_pageAttri)
            return;
        {
            QPainter painter(m_image);
            drawBackground(&painter);
            if (TPaintBoxAbstractAction *tool = m_actions->getAction())
                tool->toDrawNotSelFigure(&painter);
        }
        QPainter p(this);
        blit(p);
        overlay(p);
        break;
    }
    case 4:
    case 5: {
        QPainter p(this);
        overlay(p);
        break;
    }
    case 6: {
        QPainter p(this);
        if (m_callerImage)
            p.drawImage(0, 0, *m_callerImage);
        break;
    }
    case 7: {
        if (!m_pageAttri)
            return;
        if (m_callerImage) {
            QPainter painter(m_callerImage);
            m_pageAttri->toDrawBK(&painter, QRectF(0, 0, width(), height()));
            const FillCost::PaintBudget fills;
            for (FigureContainer *c : *m_pageAttri->getFCList()) {
                if (c->getAnmtAttriManage()->getAnmtList().isEmpty())
                    c->toDraw(&painter, false, nullptr);
            }
        }
        break;
    }
    default: {
        QPainter p(this);
        blit(p);
        break;
    }
    }
    m_paintMode = 0;
}

void QPaintbox::SetMyCursor(int type, int mode)
{
    setCursor(DefineCursor::GetMyDefineCursor(type, mode));
}

void QPaintbox::setMouseCursor()
{
    TPaintBoxAbstractAction *tool = m_actions->getAction();
    if (tool)
        tool->setMouseCursor();
    setMouseTracking(tool == m_actions->getSelectionAction() || OSInfo::isMac());
}

void QPaintbox::toSetMouseTracking(bool on)
{
    setMouseTracking(OSInfo::isMac() ? true : on);
}

void QPaintbox::toSetCanShowPopupMenu(bool on)
{
    setContextMenuPolicy(on ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

void QPaintbox::toShowRightMenu()
{
    if (m_manager && m_manager->getMousePosIn() == 7)
        return;
    CRightMenuCtl menu(m_manager);
    menu.showMenu();
}

void QPaintbox::mousePressEvent(QMouseEvent *event)
{
    TPaintBoxAbstractAction *tool = m_actions->getAction();
    if (!tool)
        return;
    if (m_manager)
        m_manager->setFigureList(tool->getAllFiguresList(), tool->getSelFiguresList());
    tool->mousePressEvent(event);
    TkbNowSystemConfig *config = liveConfig();
    if (config && config->GetOneDraw1() && event->button() == Qt::LeftButton && m_manager)
        m_manager->Select_CallBack();
}

void QPaintbox::mouseMoveEvent(QMouseEvent *event)
{
    TPaintBoxAbstractAction *tool = m_actions->getAction();
    if (!tool)
        return;
    if (OSInfo::isMac() && !(event->buttons() & Qt::LeftButton) && tool->getbMouseDown())
        return;
    tool->mouseMoveEvent(event);
    if (OSInfo::isMac() && !tool->getbMouseDown())
        tool->setMouseCursor();
}

void QPaintbox::mouseReleaseEvent(QMouseEvent *event)
{
    TPaintBoxAbstractAction *tool = m_actions->getAction();
    if (!tool)
        return;
    tool->mouseReleaseEvent(event);
    TkbNowSystemConfig *config = liveConfig();
    if (m_style != 5 && config && config->GetOneDraw() && event->button() == Qt::LeftButton) {
        if (TPaintBoxAbstractAction *now = m_actions->getAction()) {
            now->ChangeToSelMode();
            now->toHideSecFrm(1);
        }
    }
}

void QPaintbox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (TPaintBoxAbstractAction *tool = m_actions->getAction())
        tool->mouseDoubleClickEvent(event);
}

void QPaintbox::enterEvent(QEnterEvent *event)
{
    if (TPaintBoxAbstractAction *tool = m_actions->getAction())
        tool->enterEvent(event);
}

void QPaintbox::leaveEvent(QEvent *event)
{
    if (TPaintBoxAbstractAction *tool = m_actions->getAction())
        tool->leaveEvent(event);
}

void QPaintbox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_manager)
        m_manager->toSetFlashMaskPos(2);
}

void QPaintbox::contextMenuEvent(QContextMenuEvent *)
{
    toShowRightMenu();
}

bool QPaintbox::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}

void QPaintbox::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void QPaintbox::dropEvent(QDropEvent *event)
{
    m_dropPoint = mapFromGlobal(QCursor::pos());
    if (!m_manager)
        return;
    const QMimeData *mime = event->mimeData();

    if (OSInfo::isLinkat()) {
        if (!mime->hasUrls()) {
            const QString text = mime->text().trimmed();
            if (!text.isEmpty())
                m_manager->toInsertOneStrObj(text, m_dropPoint);
        } else if (mime->urls().first().toString().toLower().startsWith(QLatin1String("http://"))) {
            const QString folder = gLanguage ? gLanguage->appDirPath : QString();
            const QString saved = folder + QStringLiteral("/Temp/WebPic.jpg");
            // The web panel's picture comes in as a dropped picture file
            // does: read off the board's thread, reduced past the pixel bound.
            PictureReader::Status status = PictureReader::Status::Unreadable;
            if (!m_manager->toInsertPicFileObj(saved, m_dropPoint, &status)
                && (status == PictureReader::Status::TooCostly || status == PictureReader::Status::KindNotRead))
                CInsertMenuCallBack::showPictureRefused(saved, status);
        } else if (mime->text().trimmed().isEmpty()) {
            m_manager->toInsertFileObj(mime->urls(), m_dropPoint);
        } else {
            m_manager->toInsertOneStrObj(mime->urls().first().toString().trimmed(), m_dropPoint);
        }
        event->acceptProposedAction();
        return;
    }

    if (!m_dragString.trimmed().isEmpty()) {
        const QString text = m_dragString;
        m_dragString.clear();
        m_manager->toInsertOneStrObj(text, m_dropPoint);
    } else if (!m_dragPixmap.isNull()) {
        const QPixmap picture = m_dragPixmap;
        m_dragPixmap = QPixmap();
        m_manager->toInsertOnePicObj(picture, m_dropPoint);
    } else if (mime->hasUrls()) {
        m_manager->toInsertFileObj(mime->urls(), m_dropPoint);
    }
    event->acceptProposedAction();
}

QString QPaintbox::webLinkAddress(const QString &path)
{
    QString address = path.trimmed();
    if (address.isEmpty())
        return QString();
    // Only a text without any scheme gets one; "https://x" stays as it is.
    static const QRegularExpression hasScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (!hasScheme.match(address).hasMatch())
        address.prepend(QStringLiteral("http://"));
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return address;
}

static QString langText(const QString &section, const QString &key)
{
    return gLanguage ? gLanguage->getLangStr(section, key, QStringLiteral("???"))
                     : QStringLiteral("???");
}

void QPaintbox::toOpenLink(FigureContainer *container)
{
    if (!container)
        return;
    m_keepSound = true;
    const int kind = container->getLinkStyle();
    if (kind == 2) {
        const int n = container->getLinkPageNum();
        if (!m_manager || n < 1 || n > m_manager->getPageListCount()) {
            CMessageBox box(this);
            box.warningMessageBox(langText(QStringLiteral("MessageBox"), QStringLiteral("Hint")),
                                  langText(QStringLiteral("MessageBox"), QStringLiteral("PageNotExist")));
        } else {
            m_manager->OpenPageIndex_CallBack(n - 1);
            SetMyCursor(0, 2);
        }
        toPlaySound(container->getLinkSoundPath());
        return;
    }
    if (kind == 3) {
        toPlaySound(container->getLinkSoundPath());
        CMessageBox box(this);
        // The message is a line from the lesson, with the markup the teacher
        // typed into it: shown formatted, as the lesson-text reader builds it.
        auto message = std::make_unique<LessonTextDocument>();
        LessonHtml::buildDocument(message.get(), container->getLinkMsgInfo().left(CMessageBox::kMaxLinkMessage),
                                  LessonHtml::Overflow::Cut);
        box.promptLinkMessageBox(langText(QStringLiteral("MessageBox"), QStringLiteral("passWordTittle")),
                                 std::move(message));
        return;
    }

    toPlaySound(container->getLinkSoundPath());
    const QString path = container->getLinkFileWebPath();
    const int linkKind = CCommonUse::getLinkStyle(path);
    if (linkKind >= 1 && linkKind <= 4) {
        if (!QFile::exists(path)) {
            CMessageBox box(this);
            box.warningMessageBox(langText(QStringLiteral("MessageBox"), QStringLiteral("Hint")),
                                  langText(QStringLiteral("MessageBox"), QStringLiteral("FileNotExist")));
            return;
        }
        const QFileInfo info(path);
        if (linkKind == 1 && info.isExecutable() && !info.isDir()) {
            // A document must not start a program behind the user's back.
            CMessageBox box(this);
            if (!box.deleteMessageBox(langText(QStringLiteral("MessageBox"), QStringLiteral("RunProgramLink"))
                                      + QStringLiteral("\n") + path))
                return;
        }
        toCloseLink();
        toPlaySound(container->getLinkSoundPath());
        // Pictures, Flash movies, sound and video open over their object;
        // other files in the program the desktop opens them with.
        if (linkKind >= 2) {
            auto *window = new CLinkCtlWidget(this);
            window->toOpenLinkObj(container);
            m_linkWidget = window;
            window->show();
            return;
        }
        QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
        return;
    }

    const QString address = webLinkAddress(path);
    if (address.isEmpty()) {
        qCWarning(lcEngine) << "hyperlink not opened: only http and https addresses are allowed";
        return;
    }
    if (m_manager)
        m_manager->toOpenWebLink(address);
}

void QPaintbox::toCloseLink()
{
    delete m_linkWidget;
    m_linkWidget = nullptr;
    delete m_soundOutput;
    m_soundOutput = nullptr;
    if (m_keepSound) {
        m_keepSound = false;
    } else {
        delete m_soundPlayer;
        m_soundPlayer = nullptr;
    }
}

void QPaintbox::toPlaySound(const QString &path)
{
    if (path.isEmpty() || !QFile::exists(path))
        return;
    if (!m_soundPlayer)
        m_soundPlayer = new QMediaPlayer;
    m_soundPlayer->stop();
    m_soundPlayer->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    delete m_soundOutput;
    // With no audio device the output is simply silent.
    m_soundOutput = new QAudioOutput(this);
    m_soundPlayer->setAudioOutput(m_soundOutput);
    m_soundPlayer->play();
}

void QPaintbox::setPageAttri(TPageAttr *page)
{
    // The board's own canvas plays the animations and players of the page it
    // shows, and only those.
    if (m_style == 0 && page != m_pageAttri) {
        MediaCanvas::hideAllOn(this);
        if (page)
            MediaCanvas::setListVisible(page->getFCList(), true);
    }
    // Pictures still to be made for the page left are no longer wanted.
    if (m_pageAttri && page != m_pageAttri)
        RenderQueue::instance().dropGroup(quintptr(m_pageAttri));
    m_pageAttri = page;
}

void QPaintbox::toEditTextString(FigureContainer *container)
{
    m_actions->toEditTextString(container);
}

void QPaintbox::toEndTextEdit()
{
    m_actions->toEndTextEdit();
}

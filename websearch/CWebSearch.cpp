/*
 * Builds a small browser panel and passes what the user presses in the page on to callbacks.
 * Addresses from the address line, from link clicks and from callers go through isWebAddress
 * before the view loads them. Mouse presses are watched by an event filter on the view and its
 * child widgets; handOver then asks the page by script what lies under the pointer and calls
 * handPixmap or handText when the answer arrives. Both callbacks are set by the owner after
 * construction, and closing runs from the destructor.
 */
#include "websearch/CWebSearch.h"


#include <QChildEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Link clicks come to the panel instead of navigating by themselves, and
// the page never leaves the web for another scheme.
class WebSearchPage : public QWebEnginePage
{
public:
    WebSearchPage(CWebSearch *panel, QObject *parent) : QWebEnginePage(parent), panel(panel) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        // Frames inside the page load without the checks below, which apply to the top-level
        // document only.
        if (!isMainFrame)
            return true;
        if (type == NavigationTypeLinkClicked) {
            // The slot is found by its name at run time, so renaming it breaks link clicks without
            // a compile error. Queuing lets this request be refused and finished before the panel
            // starts its own load, which comes back here as a typed navigation rather than a click
            // and so passes to the last check.
            QMetaObject::invokeMethod(panel, "on_webView_linkClicked", Qt::QueuedConnection,
                                      Q_ARG(QUrl, url));
            return false;
        }
        return CWebSearch::isWebAddress(url);
    }

private:
    // Not owned. The page is a child of the panel's view, so it is destroyed along with the panel.
    CWebSearch *panel;
};

QString buttonStyle()
{
    return QStringLiteral(
        "QToolButton { border: none; }"
        "QToolButton:hover { border: 1px solid rgb(204, 204, 204); }"
        "QToolButton:checked { border: 1px solid rgb(204, 204, 204);"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f9f9f9, stop:1 #e0e0e0); }");
}

} // namespace

CWebSearch::CWebSearch(QWidget *parent, const QString &startPage)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CWebSearch"));
    resize(468, 414);
    setCursor(Qt::ArrowCursor);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSpacing(0);
    outer->addLayout(inner);

    frame_Top = new QFrame(this);
    frame_Top->setObjectName(QStringLiteral("frame_Top"));
    frame_Top->setFrameShape(QFrame::NoFrame);
    frame_Top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    frame_Top->setMinimumHeight(32);
    auto *top = new QHBoxLayout(frame_Top);
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);
    auto makeButton = [this](const char *name, const char *icon) {
        auto *b = new QToolButton(frame_Top);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setMinimumSize(32, 32);
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
        b->setText(QStringLiteral("..."));
        b->setStyleSheet(buttonStyle());
        return b;
    };
    btn_Pre = makeButton("btn_Pre", ":/Other/WebPre.png");
    btn_Next = makeButton("btn_Next", ":/Other/WebNext.png");
    auto *lineHolder = new QWidget(frame_Top);
    lineHolder->setObjectName(QStringLiteral("widget"));
    auto *grid = new QGridLayout(lineHolder);
    grid->setContentsMargins(6, 6, 6, 6);
    edtUrl = new QLineEdit(lineHolder);
    edtUrl->setObjectName(QStringLiteral("edtUrl"));
    edtUrl->setMinimumHeight(25);
    grid->addWidget(edtUrl, 0, 0);
    btn_Go = makeButton("btn_Go", ":/Other/WebGo.png");
    top->addWidget(btn_Pre);
    top->addWidget(btn_Next);
    top->addWidget(lineHolder);
    top->addWidget(btn_Go);
    inner->addWidget(frame_Top);

    frame_Bottom = new QFrame(this);
    frame_Bottom->setObjectName(QStringLiteral("frame_Bottom"));
    frame_Bottom->setFrameShape(QFrame::Box);
    frame_Bottom->setFrameShadow(QFrame::Sunken);
    auto *bottom = new QGridLayout(frame_Bottom);
    bottom->setSpacing(0);
    bottom->setContentsMargins(0, 0, 0, 0);
    webView = new QWebEngineView(frame_Bottom);
    webView->setObjectName(QStringLiteral("webView"));
    // The page must be in place before the first load, because link clicks and scheme checks are
    // handled by this subclass.
    webView->setPage(new WebSearchPage(this, webView));
    bottom->addWidget(webView, 0, 0);
    // The stretch of 1 gives spare height to the page, while the address bar keeps its fixed
    // height.
    inner->addWidget(frame_Bottom, 1);

    connect(btn_Pre, &QToolButton::clicked, this, &CWebSearch::on_btn_Pre_clicked);
    connect(btn_Next, &QToolButton::clicked, this, &CWebSearch::on_btn_Next_clicked);
    connect(btn_Go, &QToolButton::clicked, this, &CWebSearch::on_btn_Go_clicked);
    connect(edtUrl, &QLineEdit::returnPressed, this, &CWebSearch::on_btn_Go_clicked);
    connect(webView, &QWebEngineView::loadFinished, this, &CWebSearch::on_webView_loadFinished);

    setWindowFlags(Qt::WindowStaysOnTopHint);
    // Closing the panel deletes it, which is what leads to the closing callback. A pointer kept by
    // the owner is invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // The page's input arrives at a child the view makes for it.
    webView->installEventFilter(this);
    // Covers the children that exist already; those the view gains later are caught by the
    // ChildAdded branch of eventFilter.
    for (QWidget *child : webView->findChildren<QWidget *>())
        child->installEventFilter(this);
    setWindowTitle(QString());

    // A start page that is not a web address leaves the view and the address line empty.
    toOpenUrl(startPage);
}

// The view can still be asked for its address here, since child widgets are deleted later, in the
// QWidget base destructor.
CWebSearch::~CWebSearch()
{
    if (closing)
        closing(getUrl());
}

QString CWebSearch::getUrl() const
{
    return webView->url().toString();
}

// An address that is refused leaves both the current page and the address line as they were.
void CWebSearch::toOpenUrl(const QString &url)
{
    const QUrl u(url);
    if (!isWebAddress(u))
        return;
    webView->load(u);
    edtUrl->setText(url);
}

void CWebSearch::on_btn_Pre_clicked()
{
    webView->back();
}

void CWebSearch::on_btn_Next_clicked()
{
    webView->forward();
}

void CWebSearch::on_btn_Go_clicked()
{
    const QUrl u(goAddress(edtUrl->text()));
    if (!isWebAddress(u))
        return;
    webView->load(u);
    // Keeps the text as typed when this load finishes. The flag covers one finished load:
    // on_webView_loadFinished skips the update and sets it back to true, so a following Back shows
    // the real address again.
    refreshAddress = false;
}

void CWebSearch::on_webView_linkClicked(const QUrl &url)
{
    if (!isWebAddress(url))
        return;
    webView->load(url);
    edtUrl->setText(url.toString());
}

// The success argument is ignored, so a failed load also updates the line and resets the flag.
void CWebSearch::on_webView_loadFinished(bool)
{
    if (refreshAddress)
        edtUrl->setText(webView->url().toString());
    refreshAddress = true;
}

// Only observes: the base class returns false, so the press still reaches the page and links and
// text selection keep working. With neither callback set, presses are not examined at all.
bool CWebSearch::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded && obj == webView) {
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->installEventFilter(this);
    } else if (event->type() == QEvent::MouseButtonPress && (handPixmap || handText)) {
        auto *w = qobject_cast<QWidget *>(obj);
        // The page's input widget is the view's own; screen coordinates
        // work whatever its place among the view's children.
        if (w && (w == webView || webView->isAncestorOf(w)))
            handOver(webView->mapFromGlobal(static_cast<QMouseEvent *>(event)->globalPosition().toPoint()));
    }
    return QWidget::eventFilter(obj, event);
}

// Hands over at most one thing, tried in this order: the picture under the pointer, the selected
// text, the link address. An editable field stops the search after the picture, so pressing in an
// input hands over no text.
void CWebSearch::handOver(const QPoint &pos)
{
    // The selection is known now; what lies under the pointer is asked of
    // the page, which answers after the press has gone on to it.
    const QString selected = webView->page()->selectedText().trimmed();
    // The script works in CSS pixels and the widget in its own, so positions are divided by the
    // zoom going in and multiplied coming out. At zoom 1.5 a press at x 300 is looked up at 200,
    // and an image starting at 80 is grabbed from 120.
    const qreal zoom = webView->zoomFactor() > 0 ? webView->zoomFactor() : 1.0;
    // closest() climbs to the enclosing element, so a press on a span inside a link still finds
    // the link. The numbers are filled in through %1 and %2, so the script text must not contain
    // any other percent sign followed by a digit.
    const QString script = QStringLiteral(
        "(function(x,y){var e=document.elementFromPoint(x,y);if(!e)return null;"
        "var r={editable:!!(e.isContentEditable||e.tagName=='INPUT'||e.tagName=='TEXTAREA')};"
        "var i=e.closest?e.closest('img'):null;if(i){var b=i.getBoundingClientRect();"
        "r.img=[b.left,b.top,b.width,b.height];}"
        "var a=e.closest?e.closest('a'):null;if(a&&a.href)r.href=a.href;return r;})(%1,%2)")
        .arg(pos.x() / zoom).arg(pos.y() / zoom);
    // The answer comes later, and the panel may have been closed and deleted by then; the guarded
    // pointer turns null in that case.
    QPointer<CWebSearch> self(this);
    webView->page()->runJavaScript(script, [self, selected, zoom](const QVariant &result) {
        if (!self || !result.isValid() || result.isNull())
            return;
        const QVariantMap hit = result.toMap();
        const QVariantList img = hit.value(QStringLiteral("img")).toList();
        if (img.size() == 4) {
            const QRect r(int(img.at(0).toDouble() * zoom), int(img.at(1).toDouble() * zoom),
                          int(img.at(2).toDouble() * zoom), int(img.at(3).toDouble() * zoom));
            // Takes the pixels as the view shows them, at the current zoom. If the grab is null or
            // handPixmap is unset, the code goes on to text and link, so a linked image can still
            // give its address.
            const QPixmap picture = self->webView->grab(r);
            if (!picture.isNull() && self->handPixmap) {
                self->handPixmap(picture);
                return;
            }
        }
        if (hit.value(QStringLiteral("editable")).toBool())
            return;
        if (!self->handText)
            return;
        if (!selected.isEmpty())
            self->handText(selected);
        else if (hit.contains(QStringLiteral("href")))
            self->handText(hit.value(QStringLiteral("href")).toString());
    });
}

// C linkage keeps the exported name unmangled so that it can be looked up at run time. The
// signature must stay equal to CreateWebSearchPanel, as no compiler check spans that lookup. A
// parent, if given, owns the new panel.
extern "C" Q_DECL_EXPORT CWebSearchLink *createWebSearchPanel(QWidget *parent, const QString &startPage)
{
    return new CWebSearch(parent, startPage);
}

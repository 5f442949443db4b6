#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

#include <cmath>
#include <functional>

class QPixmap;
class QWidget;

// The web search panel as the main window uses it. The panel itself lives in
// a module loaded on first use (createWebSearch), so a board that never
// browses does not carry the web engine.
class CWebSearchLink
{
public:
    virtual ~CWebSearchLink() {}
    virtual QWidget *widget() = 0;
    virtual QString getUrl() const = 0;
    // Loads `url` (web pages only) and shows it in the address line.
    virtual void toOpenUrl(const QString &url) = 0;

    // Where a press in the page hands its picture or text (the board's
    // canvas, for its next drop); unset: nothing is handed over.
    std::function<void(const QPixmap &)> handPixmap;
    std::function<void(const QString &)> handText;
    // Called with the panel's last address as it closes.
    std::function<void(const QString &)> closing;

    // Only web pages are shown in the panel.
    static bool isWebAddress(const QUrl &url)
    {
        const QString scheme = url.scheme().toLower();
        return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    }
    // The address Go loads for what was typed: "http://" goes in front of
    // anything that does not begin with http:// or https://.
    static QString goAddress(const QString &typed)
    {
        const QString t = typed.trimmed();
        const QString lower = t.toLower();
        if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
            return t;
        return QStringLiteral("http://") + t;
    }
    // Where the floating panel lies on a desktop of that size.
    static QRect floatingGeometry(const QSize &desktop)
    {
        const int mx = int(std::lround(desktop.width() * 0.125));
        const int my = int(std::lround(desktop.height() * 0.125));
        return QRect(mx, my, desktop.width() - 2 * mx, desktop.height() - 2 * my);
    }
};

// The module's entry point.
using CreateWebSearchPanel = CWebSearchLink *(*)(QWidget *parent, const QString &startPage);

// A new panel on `parent` (null: a window of its own), or null when the
// module cannot be loaded.
CWebSearchLink *createWebSearch(QWidget *parent);
// The page a panel opens with (WebInfo.ini, "WebSearch/StartPage").
QString webSearchStartPage();

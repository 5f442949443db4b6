// Putting dropped texts, picture files and pictures onto the page.
#include "engine/TGolbalManager.h"

#include "document/CCommonUse.h"
#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/Photograph.h"
#include "document/StringText.h"
#include "engine/CUnDoReDo.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "services/FileUtility.h"
#include "shell/CUIManageBase.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

void TGolbalManager::insertCreated(FigureContainer *container)
{
    container->setRect();
    if (QList<FigureContainer *> *all = getAllFiguresList())
        all->append(container);
    else
        delete container;
    if (QList<CBasicWork *> *log = m_edit.getPlayBackList(); log && m_edit.getCanAddPlayWorkList())
        log->append(new CWorkCreate(container));
}

void TGolbalManager::finishInsert()
{
    if (m_unDoReDo && getAllFiguresList())
        m_unDoReDo->toAddOneUnDoReDo(getAllFiguresList());
    sendUI(4, 12);
    m_edit.RePaint1();
}

void TGolbalManager::toInsertOneStrObj(const QString &text, const QPoint &at)
{
    if (!getAllFiguresList())
        return;
    // A rich-text editor lays the text out as the user would see it typed.
    QTextEdit editor;
    editor.setText(text);
    QTextDocument *document = editor.document();
    const QSizeF size = document->size();
    const int w = std::max(1, int(std::lround(size.width())));
    const int h = std::max(1, int(std::lround(size.height())));

    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(128, 128, 128));
    {
        QPainter painter(&image);
        document->drawContents(&painter, QRectF(0, 0, w, h));
    }
    // The ink's extent: every pixel that differs from the grey background.
    const QRgb reference = image.pixel(1 < w ? 1 : 0, 1 < h ? 1 : 0);
    int maxX = 1;
    int maxY = 1;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) != qRed(reference) || qGreen(p) != qGreen(reference)
                || qBlue(p) != qBlue(reference)) {
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        }
    }

    auto *picture = new QPicture;
    const QRect bounds(0, 0, maxX + 10, maxY + 10);
    picture->setBoundingRect(bounds);
    {
        QPainter painter(picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        document->drawContents(&painter, QRectF(bounds));
    }
    const QString html = document->toHtml();
    auto *figure = new StringText(html, picture, float(at.x()), float(at.y()),
                                  QSize(bounds.width(), bounds.height()));
    insertCreated(new FigureContainer(figure));
    finishInsert();
}

void TGolbalManager::toInsertFileObj(const QList<QUrl> &urls, const QPoint &at)
{
    if (!getAllFiguresList())
        return;
    int offset = 0;
    bool inserted = false;
    for (const QUrl &url : urls) {
        // Dropped files arrive as file URLs; anything else is not a file here.
        const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
        if (!FileUtility::isRegularFile(path))
            continue;
        const QString ext = CCommonUse::getFileExt(path);
        if (ext != QLatin1String("jpg") && ext != QLatin1String("png") && ext != QLatin1String("jpeg")
            && ext != QLatin1String("gif") && ext != QLatin1String("bmp"))
            continue;
        insertCreated(new FigureContainer(
            new Photograph(path, float(at.x() + offset), float(at.y() + offset))));
        offset += 10;
        inserted = true;
    }
    if (inserted)
        finishInsert();
}

void TGolbalManager::toInsertOnePicObj(const QPixmap &pixmap, const QPoint &at)
{
    if (!getAllFiguresList())
        return;
    insertCreated(new FigureContainer(new Photograph(pixmap, float(at.x()), float(at.y()))));
    finishInsert();
}

// Putting dropped texts, picture files and pictures onto the page.
#include "engine/TGolbalManager.h"

#include "document/CCommonUse.h"
#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/Photograph.h"
#include "document/StringText.h"
#include "document/TextRecording.h"
#include "engine/CUnDoReDo.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "engine/commands/CInsertMenuCallBack.h"
#include "instruments/CTextEditForm.h"
#include "services/FileUtility.h"
#include "document/LessonHtml.h"
#include "ui/CUIManageBase.h"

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
    LessonTextEdit editor;
    QTextDocument *document = editor.document();
    document->setDefaultFont(editor.font());
    // Dropped rich text passes the sanitiser, which keeps what a text box
    // holds of it; plain text longer than a text box holds is not taken.
    // Either way the teacher is told.
    if (Qt::mightBeRichText(text)) {
        if (!LessonHtml::buildDocument(document, text, LessonHtml::Overflow::Refuse)) {
            LessonHtml::buildDocument(document, text, LessonHtml::Overflow::Cut);
            CTextEditForm::sayPasteCut();
        }
    } else if (text.size() - text.count(QLatin1Char('\n')) > LessonHtml::kMaxText) {
        CTextEditForm::sayTextBoxFull();
        return;
    } else {
        editor.setPlainText(text);
    }
    // At the width the board lays dropped text out at again when it draws it.
    document->setTextWidth(TextRecording::kDroppedTextWidth);
    bool cut = false;
    const QString html = TextRecording::boundedHtml(document, &cut);
    if (cut)
        CTextEditForm::sayTextShortened(document->toPlainText().size());
    QPicture *picture = CTextEditForm::recordPicture(document);
    const QRect bounds = picture->boundingRect();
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
            && ext != QLatin1String("gif") && ext != QLatin1String("bmp")) {
            // A picture of a kind that is not read is said so, as Insert
            // Picture says it; other files are not pictures to drop.
            if (PictureReader::ofKindNotRead(path))
                CInsertMenuCallBack::showPictureRefused(path, PictureReader::Status::KindNotRead);
            continue;
        }
        PictureReader::Status status = PictureReader::Status::Unreadable;
        if (!insertPictureFile(path, QPointF(at.x() + offset, at.y() + offset), &status)) {
            CInsertMenuCallBack::showPictureRefused(
                path, status == PictureReader::Status::Ok ? PictureReader::Status::Unreadable : status);
            continue;
        }
        offset += 10;
        inserted = true;
    }
    if (inserted)
        finishInsert();
}

bool TGolbalManager::insertPictureFile(const QString &path, const QPointF &at, PictureReader::Status *status)
{
    Photograph *photo = CInsertMenuCallBack::importPhotograph(path, float(at.x()), float(at.y()), status);
    if (!photo)
        return false;
    insertCreated(new FigureContainer(photo));
    return true;
}

bool TGolbalManager::toInsertPicFileObj(const QString &path, const QPoint &at, PictureReader::Status *status)
{
    *status = PictureReader::Status::Ok;
    if (!getAllFiguresList())
        return false;
    if (!insertPictureFile(path, at, status))
        return false;
    finishInsert();
    return true;
}

void TGolbalManager::toInsertOnePicObj(const QPixmap &pixmap, const QPoint &at)
{
    if (!getAllFiguresList() || pixmap.isNull())
        return;
    // Pixels handed over whole still keep to what a picture may be.
    if (!PictureReader::withinBounds(pixmap.size()))
        return;
    insertCreated(new FigureContainer(new Photograph(pixmap, float(at.x()), float(at.y()))));
    finishInsert();
}

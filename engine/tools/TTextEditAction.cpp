#include "engine/tools/TTextEditAction.h"

#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/StringText.h"
#include "engine/QPaintbox.h"
#include "instruments/CFontToolBar.h"
#include "instruments/CTextEditForm.h"
#include "services/TkbNowSystemConfig.h"

#include <QMouseEvent>
#include <QPicture>
#include <QPixmap>

TTextEditAction::TTextEditAction()
{
    m_bMouseDown = false;
}

TTextEditAction::~TTextEditAction()
{
    delete m_editor;
}

static StringText *textOf(FigureContainer *container)
{
    if (!container || !container->isTextString())
        return nullptr;
    return static_cast<StringText *>(container->getABFList().first());
}

void TTextEditAction::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    toHideSecFrm(0);
    if (m_editor) {
        toEndTextEdit();
        return;
    }
    toBeginNewText(event->position());
}

QPoint TTextEditAction::editorPoint(QPoint global) const
{
    // A hosted editor (window mode) is placed in its host's coordinates.
    QWidget *host = m_editor ? m_editor->parentWidget() : nullptr;
    return host ? host->mapFromGlobal(global) : global;
}

void TTextEditAction::toBeginNewText(QPointF p)
{
    m_textX = p.x();
    m_textY = p.y();
    m_editingExisting = false;
    CFontToolBar::liveConfig = m_config;
    m_editor = new CTextEditForm(nullptr);
    const QPoint at = m_paintbox ? m_paintbox->mapToGlobal(QPoint(int(m_textX), int(m_textY)))
                                 : QPoint(int(m_textX), int(m_textY));
    m_editor->setGeometry(QRect(editorPoint(at), m_editor->size()));
    m_editor->setFontToolBarPos();
    m_editor->setVisible(true);
    m_editor->activateWindow();
    m_editor->toInitFontToolAttri();
}

void TTextEditAction::toEditTextString(FigureContainer *container)
{
    StringText *text = textOf(container);
    if (!text)
        return;
    // A second edit asked for while one is open ends the first.
    toEndTextEdit();
    m_editContainer = container;
    const QString html = text->getHtmlStr();
    m_editingExisting = true;
    CFontToolBar::liveConfig = m_config;
    m_editor = new CTextEditForm(nullptr);
    const QPointF corner = container->getCirclePoint(0);
    QPoint at(int(corner.x()), int(corner.y()));
    if (m_paintbox)
        at = m_paintbox->mapToGlobal(at);
    QSize size = text->getSizeEditFrm();
    if (!size.isValid())
        size = m_editor->size();
    m_editor->setGeometry(QRect(editorPoint(at), size));
    m_editor->setHtmlStr(html);
    m_editor->setFontToolBarPos();
    m_editor->setVisible(true);
    m_editor->activateWindow();
    m_editor->setVerticalScrollBarStart();
}

void TTextEditAction::toEndTextEdit()
{
    if (!m_editor)
        return;
    CTextEditForm *editor = m_editor;
    m_editor = nullptr;
    bool changed = true;
    if (m_editingExisting) {
        FigureContainer *container = m_editContainer;
        StringText *text = textOf(container);
        if (text) {
            const float angle = container->getAngle();
            // The HTML first: taking it may cut an oversized paste, and the
            // picture must show what is kept.
            const QString html = editor->getHtmlStr(true);
            QPicture *picture = editor->getPic();
            text->setPicAndHtmlStr(picture, html);
            text->setSizeEditFrm(editor->size());
            container->toRotate(-angle);
            container->setRect();
            container->toRotate(angle);
            if (getCanAddPlayWorkList() && m_playWorkList) {
                const int i = m_allFigures ? int(m_allFigures->indexOf(container)) : -1;
                m_playWorkList->append(new CWorkReplace(i, container));
            }
        } else {
            changed = false;
        }
    } else if (editor->getTextStr().trimmed().isEmpty() || !m_allFigures) {
        changed = false;
    } else {
        const QString html = editor->getHtmlStr(true);
        QPicture *picture = editor->getPic();
        auto *figure = new StringText(html, picture, float(m_textX), float(m_textY), editor->size());
        auto *container = new FigureContainer(figure);
        m_nowContainer = container;
        container->setRect();
        container->toSetWindowMode(m_config && m_config->windowMode);
        m_allFigures->append(container);
        if (getCanAddPlayWorkList() && m_playWorkList)
            m_playWorkList->append(new CWorkCreate(container));
    }
    if (changed) {
        addOneUnDo();
        toSetCtlsEnabled();
        const QSize buffer = m_showImage ? m_showImage->size() : QSize(getPaintBoxWidth(), getPaintBoxHeight());
        RePaintRegion1(0, 0, buffer.width(), buffer.height());
        toPageView(0);
    }
    editor->close();
    delete editor;
}

void TTextEditAction::enterEvent(QEvent *)
{
    toSetCanShowPopupMenu(false);
}

void TTextEditAction::setMouseCursor()
{
    SetMyCursor(16, 4);
}

void TTextEditAction::toDraw(QPainter *) {}
void TTextEditAction::mouseMoveEvent(QMouseEvent *) {}
void TTextEditAction::mouseReleaseEvent(QMouseEvent *) {}
void TTextEditAction::mouseDoubleClickEvent(QMouseEvent *) {}
void TTextEditAction::leaveEvent(QEvent *) {}

#include "libraries/ResourceLibraries.h"

#include "engine/commands/CFileMenuCallBack.h"
#include "libraries/LocalBrowser.h"
#include "libraries/PhotoManage.h"
#include "libraries/ResourceLibrariesInstall.h"
#include "libraries/SymbolUI.h"
#include "libraries/TemplateManage.h"
#include "services/CMultiLanguage.h"

#include <QGridLayout>
#include <QSplitter>
#include <QTreeView>
#include <QTreeWidget>
#include <QWidget>

extern CMultiLanguage *gLanguage;

namespace {

// A scroll area filling the page, with a plain content widget.
template <class Area>
Area *fillPage(QWidget *page)
{
    auto *area = new Area(page);
    area->setWidget(new QWidget);
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area, 0, 0);
    return area;
}

} // namespace

ResourceLibraries::ResourceLibraries(const Pages &pages)
    : m_pages(pages)
{
    if (pages.symbolPage && pages.symbolTree) {
        m_symbols = new SymbolUIManage;
        m_symbols->setParent(pages.owner);
        m_symbols->Init(fillPage<SymbolArea>(pages.symbolPage), pages.symbolTree);
    }
    if (pages.pictureTree && pages.multimediaTree && pages.pictureGrid) {
        auto *area = fillPage<ResourceArea>(pages.pictureGrid);
        m_pictures = new PhotoManage(pages.owner, pages.pictureTree);
        m_multimedia = new PhotoManage(pages.owner, pages.multimediaTree);
        m_pictures->Init(area);
        m_multimedia->Init(area);
        m_multimedia->setMode(1);
    }
    if (pages.templateTree && pages.templateGrid) {
        m_templates = new TemplateManage(pages.owner, pages.templateTree);
        m_templates->Init(fillPage<ResourceArea>(pages.templateGrid));
    }
    if (pages.localPage) {
        auto *split = new QSplitter(pages.localPage);
        m_localTree = new CTreeView(split);
        m_localList = new CListWidget(split);
        m_localTree->listWidgetaccess(m_localList);
        split->setOrientation(Qt::Vertical);
        auto *layout = new QGridLayout(pages.localPage);
        layout->setSpacing(6);
        layout->setContentsMargins(0, 0, 0, 0);
        split->addWidget(m_localTree);
        split->addWidget(m_localList);
        layout->addWidget(split, 0, 0, 1, 1);
    }
}

ResourceLibraries::~ResourceLibraries()
{
    // The picture library writes its recent-use list as it goes.
    delete m_pictures;
    delete m_multimedia;
    delete m_templates;
    delete m_symbols;
}

void ResourceLibraries::setRoots(const QString &pictures, const QString &multimedia, const QString &recentFile,
                                 const QString &templates)
{
    if (m_pictures) {
        m_pictures->toSetPath(pictures, recentFile);
        m_multimedia->toSetPath(multimedia, QString());
    }
    TemplateManage::toSetRootPath(templates);
    CFileMenuCallBack::setTemplateRootPath(templates);
}

void ResourceLibraries::initTrees()
{
    if (m_pictures) {
        m_pictures->InitTree();
        m_multimedia->InitTree();
    }
    if (m_templates)
        m_templates->InitTree();
}

void ResourceLibraries::LoadLanguage()
{
    if (m_symbols)
        m_symbols->LoadLanguage();
    if (m_pictures) {
        m_pictures->LoadLanguage();
        m_multimedia->LoadLanguage();
    }
    if (m_templates)
        m_templates->LoadLanguage();
}

void ResourceLibraries::ReCreateMenu()
{
    if (m_pictures) {
        m_pictures->ReCreateMenu();
        m_multimedia->ReCreateMenu();
    }
    if (m_templates)
        m_templates->ReCreateMenu();
}

void ResourceLibraries::showMultimedia(bool multimedia)
{
    if (!m_pictures)
        return;
    m_showingMultimedia = multimedia;
    if (multimedia) {
        m_pictures->clear();
        m_multimedia->resetUI();
        return;
    }
    m_multimedia->clear();
    QTreeWidgetItem *item = m_pages.pictureTree->currentItem();
    const QString recent =
        gLanguage ? gLanguage->getLangStr(QStringLiteral("ResourceTree"), QStringLiteral("recentUse"), QStringLiteral("???"))
                  : QStringLiteral("???");
    if (item && item->text(0) == recent) {
        m_pictures->setCurrentPath(QString());
        m_pictures->resetRecentUI();
    } else {
        m_pictures->resetUI();
    }
}

QString ResourceLibraries::pictureFolder() const
{
    return m_pictures && !m_showingMultimedia ? m_pictures->getCurrentPath() : QString();
}

void ResourceLibraries::reloadPictureGrid()
{
    if (m_pictures)
        m_pictures->resetUI();
}

void installResourceLibraries()
{
    CResourceLibLink::factory = [](const CResourceLibLink::Pages &pages) -> CResourceLibLink * {
        return new ResourceLibraries(pages);
    };
}

#pragma once

#include "ui/CResourceLibLink.h"

class CListWidget;
class CTreeView;
class PhotoManage;
class SymbolUIManage;
class TemplateManage;

// The libraries of one main window, built on the pages it hands over.
class ResourceLibraries : public CResourceLibLink
{
public:
    explicit ResourceLibraries(const Pages &pages);
    ~ResourceLibraries() override;

    void setRoots(const QString &pictures, const QString &multimedia, const QString &recentFile,
                  const QString &templates) override;
    void initTrees() override;
    void LoadLanguage() override;
    void ReCreateMenu() override;
    void showMultimedia(bool multimedia) override;
    QString pictureFolder() const override;
    void reloadPictureGrid() override;

    SymbolUIManage *symbols() const { return m_symbols; }
    PhotoManage *pictures() const { return m_pictures; }
    PhotoManage *multimedia() const { return m_multimedia; }
    TemplateManage *templates() const { return m_templates; }
    CTreeView *localTree() const { return m_localTree; }
    CListWidget *localList() const { return m_localList; }

private:
    Pages m_pages;
    SymbolUIManage *m_symbols = nullptr;
    PhotoManage *m_pictures = nullptr;
    PhotoManage *m_multimedia = nullptr;
    TemplateManage *m_templates = nullptr;
    CTreeView *m_localTree = nullptr;
    CListWidget *m_localList = nullptr;
    bool m_showingMultimedia = false;
};

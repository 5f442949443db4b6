#pragma once

#include <QString>

#include <functional>

class QObject;
class QTreeView;
class QTreeWidget;
class QWidget;

// The resource libraries as the main window reaches them. The libraries are
// a subsystem of their own above the shell; they hand the main window a
// builder (CResourceLibLink::factory) at start-up, so a build without them
// keeps empty panels.
class CResourceLibLink
{
public:
    // The pages of the main window's resource panel the libraries fill.
    struct Pages
    {
        QObject *owner = nullptr;           // parent of the library controllers
        QWidget *symbolPage = nullptr;      // grid host below the symbol tree
        QTreeView *symbolTree = nullptr;
        QTreeWidget *pictureTree = nullptr;
        QTreeWidget *multimediaTree = nullptr;
        QWidget *pictureGrid = nullptr;     // shared by pictures and multimedia
        QTreeWidget *templateTree = nullptr;
        QWidget *templateGrid = nullptr;
        QWidget *localPage = nullptr;       // the local file browser's page
    };

    static std::function<CResourceLibLink *(const Pages &)> factory;

    virtual ~CResourceLibLink() {}

    // Library folders of the current language (no trailing "/") and the
    // picture library's recent-use file.
    virtual void setRoots(const QString &pictures, const QString &multimedia, const QString &recentFile,
                          const QString &templates) = 0;
    // First build of the folder trees (once the manager is known).
    virtual void initTrees() = 0;
    // After a change of language: new texts, trees of the new roots.
    virtual void LoadLanguage() = 0;
    // The main menu was rebuilt: the folder menus follow.
    virtual void ReCreateMenu() = 0;
    // The picture/multimedia sub-tab became current.
    virtual void showMultimedia(bool multimedia) = 0;
    // The folder the picture grid shows; "" for none or the recent-use view.
    virtual QString pictureFolder() const = 0;
    // Something was stored into the picture folder: rebuild its grid.
    virtual void reloadPictureGrid() = 0;
};

#pragma once

#include <QMenu>

class TGolbalManager;

// The pop-up menu of a page thumbnail: page clipboard, delete and clear,
// background removal and saving the page. It acts on the current page as the
// manager knows it and holds no page itself.
class CPageViewMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CPageViewMenu(TGolbalManager *manager);

    void createAction();

private slots:
    void copySlot();
    void cutSlot();
    void pasteSlot();
    void delSlot();
    void clearSlot();
    void cancelSlot();
    void saveSlot();
    void saveAsSlot();

private:
    TGolbalManager *manager = nullptr;
    QAction *actCopy = nullptr;
    QAction *actCut = nullptr;
    QAction *actPaste = nullptr;
    QAction *actDel = nullptr;
    QAction *actClear = nullptr;
    QAction *actCancel = nullptr;
    QAction *actSave = nullptr;
    QAction *actSaveAs = nullptr;
};

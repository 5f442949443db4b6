/*
 * Declares the controller behind the object context menu, with a public slot for each command and
 * private pointers to the menu's entries. The two private helpers return the kinds of object that
 * the action and submenu fields hold, and a CRightMenuVars record carries the flags saying which
 * commands apply. The slots take no arguments, so a command can only find its objects through the
 * controller's own state.
 */
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class FigureContainer;
class TGolbalManager;
class CGraphicRunType;
class CRightMenuVars;

// The object context menu of the board: built anew for every request with
// the texts of the moment, enabled from the selection as it is then, shown
// at the pointer, and gone when it closes.
class CRightMenuCtl : public QObject
{
    Q_OBJECT
public:
    explicit CRightMenuCtl(TGolbalManager *manager);
    ~CRightMenuCtl() override;

    void showMenu();
    QString getLanStr(const QString &key, const QString &defaultText) const;
    CGraphicRunType *getGraphicRunType();
    // A CRightMenuVars works out its flags in its constructor, so a record made for one selection
    // does not follow the next by itself.
    void toCreateRightMenuVars();
    void toCreateMenuItem();
    void toSetMenuItemEnabled();

    // The field starts null, so a caller asking before a menu is built gets null.
    QMenu *getMenu() const { return menu; }
    CRightMenuVars *getVars() const { return vars; }

public slots:
    void toCopy();
    void toCut();
    void toPaste();
    void toClone();
    void toDelObj();
    void toSelAll();
    void toLevelFront();
    void toLevelBack();
    void toLevelUpOne();
    void toLevelDownOne();
    void toAlignUp();
    void toAlignDown();
    void toAlignLeft();
    void toAlignRight();
    void toAlignCenter();
    void toHTurn();
    void toVTurn();
    void toLock();
    void toUnLock();
    void toCombination();
    void toUnCombination();
    void toShowCenterPoint();
    void toHideCenterPoint();
    void toMakeBackground();
    void toHinkURL();
    void toCancelHinkURL();
    void toObjectAttribute();

private:
    // The slot must be a member of this class with no parameters and no result; a command of
    // another shape cannot be passed here.
    QAction *addItem(QMenu *to, const char *key, void (CRightMenuCtl::*slot)());
    QMenu *addSubMenu(const char *key);

    TGolbalManager *manager = nullptr;
    CRightMenuVars *vars = nullptr;
    QList<FigureContainer *> *allList = nullptr;
    QList<FigureContainer *> *selList = nullptr;
    QMenu *menu = nullptr;

    QAction *actCopy = nullptr, *actCut = nullptr, *actPaste = nullptr, *actClone = nullptr;
    QAction *actDel = nullptr, *actSelAll = nullptr;
    // The submenus have flags of their own in CRightMenuVars, apart from those of their entries.
    QMenu *levelMenu = nullptr, *alignMenu = nullptr, *turnMenu = nullptr, *lockMenu = nullptr;
    QMenu *combinationMenu = nullptr, *centerMenu = nullptr;
    QAction *actFront = nullptr, *actBack = nullptr, *actUpOne = nullptr, *actDownOne = nullptr;
    QAction *actAlignUp = nullptr, *actAlignDown = nullptr, *actAlignLeft = nullptr;
    QAction *actAlignRight = nullptr, *actAlignCenter = nullptr;
    QAction *actHTurn = nullptr, *actVTurn = nullptr, *actLock = nullptr, *actUnLock = nullptr;
    QAction *actCombination = nullptr, *actUnCombination = nullptr;
    QAction *actShowCenter = nullptr, *actHideCenter = nullptr;
    QAction *actBackground = nullptr, *actHinkURL = nullptr, *actCancelHinkURL = nullptr;
    QAction *actAttribute = nullptr;
};

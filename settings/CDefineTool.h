#pragma once

#include <QList>
#include <QString>

class QListWidgetItem;
class QTableWidgetItem;

// The catalogue of placeable tool buttons: for each place (the main window's
// three tool bars, the floating main tool bar and the custom-tools panel)
// every button the user may put there. An item's type() is the button id
// that the settings file stores: the digit of its place followed by the
// entry number (so 49 is followed by 410). Every call allocates fresh items
// that the caller owns; captions are looked up at that moment.
class CDefineTool
{
public:
    static QList<QListWidgetItem *> setAllBtnList();
    static QList<QListWidgetItem *> setUsualBtn();
    static QList<QListWidgetItem *> setDrawBtn();
    static QList<QListWidgetItem *> setAssistantBtn();
    static QList<QTableWidgetItem *> setMainToolBtn();

    // The ids of one place in catalogue order: 1 assistant, 2 drawing,
    // 3 common tool bar, 4 floating main tool bar, 5 custom-tools panel.
    static QList<int> ids(int place);
    // Caption key and icon resource of an id; empty for an id not offered.
    static QString captionKey(int id);
    static QString iconPath(int id);
};

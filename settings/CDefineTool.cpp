#include "settings/CDefineTool.h"

#include "services/CMultiLanguage.h"
#include "ui/CUIMsgReceiver.h"

#include <QHash>
#include <QIcon>
#include <QListWidgetItem>
#include <QTableWidgetItem>

namespace {

struct Entry
{
    int id;
    const char *key;
    // The floating bar's button for the same command; its icon is used so
    // that one command looks the same wherever it is placed. 0: the entry is
    // that button itself (the floating bar's own list), or has an icon.
    int mainId = 0;
    const char *icon = nullptr;
};

// Beside the usual offer, each place also offers the commands that have no
// menu entry of their own (handwriting, writing brush, function graph,
// return page): the factory bars carry them, and a bar rewritten from the
// offer alone would leave them out of reach.
const Entry kAssistant[] = {
    {10, "assistantBtn_Item0", 0, ":/MainFormMenuToolBar/40.png"},
    {11, "assistantBtn_Item1", 421},  {12, "assistantBtn_Item2", 422},
    {13, "assistantBtn_Item3", 431},  {14, "assistantBtn_Item4", 432},
    {15, "assistantBtn_Item5", 430},  {16, "assistantBtn_Item6", 424},
    {17, "assistantBtn_Item7", 423},  {18, "assistantBtn_Item8", 425},
    {19, "assistantBtn_Item9", 426},  {111, "assistantBtn_Item11", 429},
    {110, "assistantBtn_Item12", 428},
};

const Entry kDraw[] = {
    {20, "drawBtn_Item0", 40},    {21, "drawBtn_Item1", 41},
    {22, "drawBtn_Item2", 42},    {23, "drawBtn_Item3", 43},
    {24, "drawBtn_Item4", 44},    {25, "drawBtn_Item5", 45},
    {26, "drawBtn_Item6", 46},
    {27, "drawBtn_Item7", 47},    {28, "drawBtn_Item8", 48},
    {29, "drawBtn_Item9", 49},    {210, "drawBtn_Item10", 410},
    {211, "drawBtn_Item11", 411}, {212, "drawBtn_Item12", 412},
    {213, "drawBtn_Item13", 413},
    {214, "drawBtn_Item14", 414}, {215, "drawBtn_Item15", 415},
    {216, "drawBtn_Item16", 416}, {217, "drawBtn_Item17", 417},
    {218, "drawBtn_Item18", 418}, {219, "drawBtn_Item19", 419},
};

const Entry kUsual[] = {
    {30, "usualBtn_Item0", 435},   {31, "usualBtn_Item1", 436},
    {32, "usualBtn_Item2", 437},   {33, "usualBtn_Item3", 438},
    {34, "usualBtn_Item4", 439},   {35, "usualBtn_Item5", 440},
    {36, "usualBtn_Item6", 441},   {37, "usualBtn_Item7", 442},
    {38, "usualBtn_Item8", 443},   {39, "usualBtn_Item9", 444},
    {310, "usualBtn_Item10", 445}, {311, "usualBtn_Item11", 446},
    {312, "usualBtn_Item12", 447},
    {313, "usualBtn_Item13", 448}, {314, "usualBtn_Item14", 449},
};

const Entry kMain[] = {
    {40, "MainToolBtn_Item0"},     {41, "MainToolBtn_Item1"},
    {42, "MainToolBtn_Item2"},     {43, "MainToolBtn_Item3"},
    {44, "MainToolBtn_Item4"},     {45, "MainToolBtn_Item5"},
    {46, "MainToolBtn_Item6"},
    {47, "MainToolBtn_Item7"},     {48, "MainToolBtn_Item8"},
    {49, "MainToolBtn_Item9"},     {410, "MainToolBtn_Item10"},
    {411, "MainToolBtn_Item11"},  {412, "MainToolBtn_Item12"},
    {413, "MainToolBtn_Item13"},
    {414, "MainToolBtn_Item14"},  {415, "MainToolBtn_Item15"},
    {416, "MainToolBtn_Item16"},  {417, "MainToolBtn_Item17"},
    {418, "MainToolBtn_Item18"},  {419, "MainToolBtn_Item19"},
    {421, "MainToolBtn_Item21"},  {422, "MainToolBtn_Item22"},
    {423, "MainToolBtn_Item23"},  {424, "MainToolBtn_Item24"},
    {425, "MainToolBtn_Item25"},  {426, "MainToolBtn_Item26"},
    {428, "MainToolBtn_Item27"},  {429, "MainToolBtn_CustomPro"},
    {430, "MainToolBtn_Item29"},  {431, "MainToolBtn_Item30"},
    {432, "MainToolBtn_Item31"},  {435, "MainToolBtn_Item34"},
    {436, "MainToolBtn_Item35"},  {437, "MainToolBtn_Item36"},
    {438, "MainToolBtn_Item37"},  {439, "MainToolBtn_Item38"},
    {440, "MainToolBtn_Item39"},  {441, "MainToolBtn_Item40"},
    {442, "MainToolBtn_Item41"},  {443, "MainToolBtn_Item42"},
    {444, "MainToolBtn_Item43"},  {445, "MainToolBtn_Item44"},
    {446, "MainToolBtn_Item45"},
    {447, "MainToolBtn_Item46"},  {448, "MainToolBtn_Item47"},
    {449, "MainToolBtn_Item48"},  {450, "MainToolBtn_Item49"},
    {451, "MainToolBtn_Item50"},  {452, "MainToolBtn_Item51"},
};

const Entry kPanel[] = {
    {513, "AllBtnList_Item13", 0, ":/MainFormMenuToolBar/28.png"},
    {514, "AllBtnList_Item14", 0, ":/MainFormMenuToolBar/26.png"},
    {515, "AllBtnList_Item15", 0, ":/MainFormMenuToolBar/29.png"},
    {517, "AllBtnList_Item17", 421}, {518, "AllBtnList_Item18", 422},
    {519, "AllBtnList_Item19", 423}, {520, "AllBtnList_Item20", 424},
    {524, "AllBtnList_Item24", 431}, {525, "AllBtnList_Item25", 432},
    {526, "AllBtnList_Item26", 430},
};

struct Place
{
    const Entry *begin;
    const Entry *end;
};

Place place(int digit)
{
    switch (digit) {
    case 1: return {std::begin(kAssistant), std::end(kAssistant)};
    case 2: return {std::begin(kDraw), std::end(kDraw)};
    case 3: return {std::begin(kUsual), std::end(kUsual)};
    case 4: return {std::begin(kMain), std::end(kMain)};
    case 5: return {std::begin(kPanel), std::end(kPanel)};
    default: return {nullptr, nullptr};
    }
}

const Entry *find(int id)
{
    const Place p = place(QString::number(id).left(1).toInt());
    for (const Entry *e = p.begin; e != p.end; ++e)
        if (e->id == id)
            return e;
    return nullptr;
}

QString caption(const Entry &e)
{
    const QString missing = QStringLiteral("???");
    return gLanguage ? gLanguage->getLangStr(QStringLiteral("frmSystemSetup"), QString::fromLatin1(e.key), missing)
                     : missing;
}

QString iconOf(const Entry &e)
{
    if (e.icon)
        return QString::fromLatin1(e.icon);
    return CMainToolLink::iconForId(e.mainId ? e.mainId : e.id);
}

QIcon icon(const Entry &e)
{
    return QIcon(iconOf(e));
}

QList<QListWidgetItem *> listItems(int digit)
{
    QList<QListWidgetItem *> items;
    const Place p = place(digit);
    for (const Entry *e = p.begin; e != p.end; ++e)
        items.append(new QListWidgetItem(icon(*e), caption(*e), nullptr, e->id));
    return items;
}

} // namespace

QList<QListWidgetItem *> CDefineTool::setAllBtnList() { return listItems(5); }
QList<QListWidgetItem *> CDefineTool::setUsualBtn() { return listItems(3); }
QList<QListWidgetItem *> CDefineTool::setDrawBtn() { return listItems(2); }
QList<QListWidgetItem *> CDefineTool::setAssistantBtn() { return listItems(1); }

QList<QTableWidgetItem *> CDefineTool::setMainToolBtn()
{
    QList<QTableWidgetItem *> items;
    for (const Entry &e : kMain)
        items.append(new QTableWidgetItem(icon(e), caption(e), e.id));
    return items;
}

QList<int> CDefineTool::ids(int digit)
{
    QList<int> out;
    const Place p = place(digit);
    for (const Entry *e = p.begin; e != p.end; ++e)
        out.append(e->id);
    return out;
}

QString CDefineTool::captionKey(int id)
{
    const Entry *e = find(id);
    return e ? QString::fromLatin1(e->key) : QString();
}

QString CDefineTool::iconPath(int id)
{
    const Entry *e = find(id);
    return e ? iconOf(*e) : QString();
}

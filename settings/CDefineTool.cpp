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
    // that one command looks the same wherever it is placed.
    int mainId;
    const char *icon;
};

// Beside the usual offer, each place also offers the commands that have no
// menu entry of their own (handwriting, writing brush, function graph,
// return page): the factory bars carry them, and a bar rewritten from the
// offer alone would leave them out of reach.
const Entry kAssistant[] = {
    {10, "assistantBtn_Item0", 0, ":/MainFormMenuToolBar/40.png"},
    {11, "assistantBtn_Item1", 421, nullptr},  {12, "assistantBtn_Item2", 422, nullptr},
    {13, "assistantBtn_Item3", 431, nullptr},  {14, "assistantBtn_Item4", 432, nullptr},
    {15, "assistantBtn_Item5", 430, nullptr},  {16, "assistantBtn_Item6", 424, nullptr},
    {17, "assistantBtn_Item7", 423, nullptr},  {18, "assistantBtn_Item8", 425, nullptr},
    {19, "assistantBtn_Item9", 426, nullptr},  {111, "assistantBtn_Item11", 429, nullptr},
    {110, "assistantBtn_Item12", 428, nullptr},
};

const Entry kDraw[] = {
    {20, "drawBtn_Item0", 40, nullptr},    {21, "drawBtn_Item1", 41, nullptr},
    {22, "drawBtn_Item2", 42, nullptr},    {23, "drawBtn_Item3", 43, nullptr},
    {24, "drawBtn_Item4", 44, nullptr},    {25, "drawBtn_Item5", 45, nullptr},
    {26, "drawBtn_Item6", 46, nullptr},
    {27, "drawBtn_Item7", 47, nullptr},    {28, "drawBtn_Item8", 48, nullptr},
    {29, "drawBtn_Item9", 49, nullptr},    {210, "drawBtn_Item10", 410, nullptr},
    {211, "drawBtn_Item11", 411, nullptr}, {212, "drawBtn_Item12", 412, nullptr},
    {213, "drawBtn_Item13", 413, nullptr},
    {214, "drawBtn_Item14", 414, nullptr}, {215, "drawBtn_Item15", 415, nullptr},
    {216, "drawBtn_Item16", 416, nullptr}, {217, "drawBtn_Item17", 417, nullptr},
    {218, "drawBtn_Item18", 418, nullptr}, {219, "drawBtn_Item19", 419, nullptr},
};

const Entry kUsual[] = {
    {30, "usualBtn_Item0", 435, nullptr},   {31, "usualBtn_Item1", 436, nullptr},
    {32, "usualBtn_Item2", 437, nullptr},   {33, "usualBtn_Item3", 438, nullptr},
    {34, "usualBtn_Item4", 439, nullptr},   {35, "usualBtn_Item5", 440, nullptr},
    {36, "usualBtn_Item6", 441, nullptr},   {37, "usualBtn_Item7", 442, nullptr},
    {38, "usualBtn_Item8", 443, nullptr},   {39, "usualBtn_Item9", 444, nullptr},
    {310, "usualBtn_Item10", 445, nullptr}, {311, "usualBtn_Item11", 446, nullptr},
    {312, "usualBtn_Item12", 447, nullptr},
    {313, "usualBtn_Item13", 448, nullptr}, {314, "usualBtn_Item14", 449, nullptr},
};

const Entry kMain[] = {
    {40, "MainToolBtn_Item0", 40, nullptr},     {41, "MainToolBtn_Item1", 41, nullptr},
    {42, "MainToolBtn_Item2", 42, nullptr},     {43, "MainToolBtn_Item3", 43, nullptr},
    {44, "MainToolBtn_Item4", 44, nullptr},     {45, "MainToolBtn_Item5", 45, nullptr},
    {46, "MainToolBtn_Item6", 46, nullptr},
    {47, "MainToolBtn_Item7", 47, nullptr},     {48, "MainToolBtn_Item8", 48, nullptr},
    {49, "MainToolBtn_Item9", 49, nullptr},     {410, "MainToolBtn_Item10", 410, nullptr},
    {411, "MainToolBtn_Item11", 411, nullptr},  {412, "MainToolBtn_Item12", 412, nullptr},
    {413, "MainToolBtn_Item13", 413, nullptr},
    {414, "MainToolBtn_Item14", 414, nullptr},  {415, "MainToolBtn_Item15", 415, nullptr},
    {416, "MainToolBtn_Item16", 416, nullptr},  {417, "MainToolBtn_Item17", 417, nullptr},
    {418, "MainToolBtn_Item18", 418, nullptr},  {419, "MainToolBtn_Item19", 419, nullptr},
    {421, "MainToolBtn_Item21", 421, nullptr},  {422, "MainToolBtn_Item22", 422, nullptr},
    {423, "MainToolBtn_Item23", 423, nullptr},  {424, "MainToolBtn_Item24", 424, nullptr},
    {425, "MainToolBtn_Item25", 425, nullptr},  {426, "MainToolBtn_Item26", 426, nullptr},
    {428, "MainToolBtn_Item27", 428, nullptr},  {429, "MainToolBtn_CustomPro", 429, nullptr},
    {430, "MainToolBtn_Item29", 430, nullptr},  {431, "MainToolBtn_Item30", 431, nullptr},
    {432, "MainToolBtn_Item31", 432, nullptr},  {435, "MainToolBtn_Item34", 435, nullptr},
    {436, "MainToolBtn_Item35", 436, nullptr},  {437, "MainToolBtn_Item36", 437, nullptr},
    {438, "MainToolBtn_Item37", 438, nullptr},  {439, "MainToolBtn_Item38", 439, nullptr},
    {440, "MainToolBtn_Item39", 440, nullptr},  {441, "MainToolBtn_Item40", 441, nullptr},
    {442, "MainToolBtn_Item41", 442, nullptr},  {443, "MainToolBtn_Item42", 443, nullptr},
    {444, "MainToolBtn_Item43", 444, nullptr},  {445, "MainToolBtn_Item44", 445, nullptr},
    {446, "MainToolBtn_Item45", 446, nullptr},
    {447, "MainToolBtn_Item46", 447, nullptr},  {448, "MainToolBtn_Item47", 448, nullptr},
    {449, "MainToolBtn_Item48", 449, nullptr},  {450, "MainToolBtn_Item49", 450, nullptr},
    {451, "MainToolBtn_Item50", 451, nullptr},  {452, "MainToolBtn_Item51", 452, nullptr},
};

const Entry kPanel[] = {
    {513, "AllBtnList_Item13", 0, ":/MainFormMenuToolBar/28.png"},
    {514, "AllBtnList_Item14", 0, ":/MainFormMenuToolBar/26.png"},
    {515, "AllBtnList_Item15", 0, ":/MainFormMenuToolBar/29.png"},
    {517, "AllBtnList_Item17", 421, nullptr}, {518, "AllBtnList_Item18", 422, nullptr},
    {519, "AllBtnList_Item19", 423, nullptr}, {520, "AllBtnList_Item20", 424, nullptr},
    {524, "AllBtnList_Item24", 431, nullptr}, {525, "AllBtnList_Item25", 432, nullptr},
    {526, "AllBtnList_Item26", 430, nullptr},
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

QIcon icon(const Entry &e)
{
    return QIcon(e.icon ? QString::fromLatin1(e.icon) : CMainToolLink::iconForId(e.mainId));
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
    if (!e)
        return QString();
    return e->icon ? QString::fromLatin1(e->icon) : CMainToolLink::iconForId(e->mainId);
}

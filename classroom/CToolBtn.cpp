#include "classroom/CToolBtn.h"

#include "engine/Globals.h"
#include "engine/TGolbalManager.h"

#include <functional>

namespace {
struct Tool
{
    short code;
    int picture;
    std::function<void(TGolbalManager *)> command;
};

const QList<Tool> &tools()
{
    using M = TGolbalManager;
    static const QList<Tool> list = {
        {50, 1, [](M *m) { m->Pencil_CallBack(true); }},
        {52, 3, [](M *m) { m->Pen_CallBack(); }},
        {53, 4, [](M *m) { m->RowPen_CallBack(); }},
        {54, 5, [](M *m) { m->RowBrush_CallBack(); }},
        {55, 6, [](M *m) { m->Line_CallBack(); }},
        {56, 7, [](M *m) { m->Shape_CallBack(); }},
        {57, 8, [](M *m) { m->Function_CallBack(); }},
        {58, 9, [](M *m) { m->LinesCurve_CallBack(); }},
        {59, 10, [](M *m) { m->Table_CallBack(); }},
        {510, 11, [](M *m) { m->Fill_CallBack(); }},
        {511, 12, [](M *m) { m->Eraser_CallBack(true); }},
        {512, 13, [](M *m) { m->Text_CallBack(); }},
        {513, 14, [](M *m) { m->Calculator_CallBack(); }},
        {514, 15, [](M *m) { m->RandomNumberTool_CallBack(); }},
        {515, 16, [](M *m) { m->Magnifier_CallBack(); }},
        {516, 17, [](M *m) { m->NetMeeting_CallBack(); }},
        {517, 18, [](M *m) { m->Spotlight_CallBack(); }},
        {518, 19, [](M *m) { m->CurtainSides_CallBack(); }},
        {519, 20, [](M *m) { m->ScrenArrow_CallBack(); }},
        {520, 21, [](M *m) { m->BlackScreen_CallBack(); }},
        {521, 22, [](M *m) { m->LabelTool_CallBack(); }},
        {522, 23, [](M *m) { m->ScreenCapture_CallBack(); }},
        {523, 24, [](M *m) { m->Record_CallBack(); }},
        {524, 25, [](M *m) { m->CurtainUpDown_CallBack(); }},
        {525, 26, [](M *m) { m->CurtainLeftRight_CallBack(); }},
        {526, 27, [](M *m) { m->Highlights_CallBack(); }},
    };
    return list;
}

const Tool *findTool(short code)
{
    for (const Tool &t : tools())
        if (t.code == code)
            return &t;
    return nullptr;
}
} // namespace

CToolBtn::CToolBtn(QWidget *parent, short code) : QToolButton(parent), m_code(code)
{
    setAutoRaise(true);
    setAutoExclusive(true);
    setIconSize(size());
    const QString picture = iconOf(code);
    if (!picture.isEmpty())
        setIcon(QIcon(picture));
    connect(this, &QToolButton::clicked, this, &CToolBtn::on_BtnClick);
}

QString CToolBtn::iconOf(short code)
{
    const Tool *t = findTool(code);
    return t ? QStringLiteral(":/userCustom/%1.png").arg(t->picture) : QString();
}

bool CToolBtn::run(short code, TGolbalManager *manager)
{
    const Tool *t = findTool(code);
    if (!t || !manager)
        return false;
    t->command(manager);
    return true;
}

void CToolBtn::on_BtnClick()
{
    run(m_code, gServiceManager);
}

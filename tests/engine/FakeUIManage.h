#pragma once

#include "ui/CUIManageBase.h"
#include "ui/CUIMsgReceiver.h"

#include <QList>
#include <QStringList>
#include <functional>

// Records every UI message the engine sends, with a caller-chosen snapshot of
// state taken at the moment it arrives, so tests can check order.
class FakeUIManage : public CUIManageBase
{
public:
    std::function<QString()> stamp = [] { return QString(); };
    QStringList log;
    QList<RUIMSG> records;
    std::function<void(RUIMSG &)> answer;
    // Acts on an integer message after it was logged, as a window would.
    std::function<void(int target, int code)> onMessage;
    QPaintbox *main = nullptr;
    QPaintbox *label = nullptr;
    TPageAttr *page = nullptr;
    TPageAttrList *pages = nullptr;
    // When set, target-4 messages and page hand-overs also reach it, as the
    // real UI manager routes them to the thumbnail panel.
    CPreviewLink *preview = nullptr;

    void setSManager(TGolbalManager *) override {}
    QPaintbox *getPaintbox(int which) override { return which == 0 ? main : label; }
    void setNowPageAttri(TPageAttr *p) override
    {
        page = p;
        if (preview)
            preview->SetNowPageAttri(p);
    }
    void setPagesList(TPageAttrList *p) override
    {
        pages = p;
        if (preview)
            preview->SetPageList(p);
    }
    void ReceiveMessage(int target, int code, int a, int b) override
    {
        log << QStringLiteral("msg %1,%2,%3,%4%5").arg(target).arg(code).arg(a).arg(b).arg(stamp());
        if (preview && target == 4)
            preview->ReceiveMessage(code, a, b);
        if (onMessage)
            onMessage(target, code);
    }
    void ReceiveMessage(RUIMSG &msg) override
    {
        if (answer)
            answer(msg);
        records << msg;
        log << QStringLiteral("rec %1,%2%3").arg(msg.target).arg(msg.code).arg(stamp());
        if (preview && msg.target == 4) {
            RUIMSG copy = msg;
            preview->ReceiveMessage(copy);
        }
    }
    bool has(int target, int code) const
    {
        const QString head = QStringLiteral("msg %1,%2,").arg(target).arg(code);
        for (const QString &l : log)
            if (l.startsWith(head))
                return true;
        return false;
    }
};

#include "services/platform/FakeMouseTap.h"

bool FakeMouseTap::refuseInstall = false;

namespace {
QList<FakeMouseTap *> &registry()
{
    static QList<FakeMouseTap *> taps;
    return taps;
}
} // namespace

FakeMouseTap::FakeMouseTap() = default;

FakeMouseTap::~FakeMouseTap()
{
    registry().removeAll(this);
}

bool FakeMouseTap::install(Callback cb)
{
    if (refuseInstall || installed)
        return false;
    callback = std::move(cb);
    installed = true;
    registry().append(this);
    return true;
}

void FakeMouseTap::postRightClick(const QPoint &location)
{
    postedClicks().append(location);
}

void FakeMouseTap::sendEvent(EventType type, const QPoint &location)
{
    const QList<FakeMouseTap *> taps = registry();
    for (FakeMouseTap *tap : taps) {
        if (registry().contains(tap) && tap->callback)
            tap->callback(tap, type, location);
    }
}

QList<QPoint> &FakeMouseTap::postedClicks()
{
    static QList<QPoint> clicks;
    return clicks;
}

int FakeMouseTap::installedCount()
{
    return registry().size();
}

void FakeMouseTap::reset()
{
    postedClicks().clear();
    refuseInstall = false;
}

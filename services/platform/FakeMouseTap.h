#pragma once

#include "services/platform/MouseTap.h"

#include <QList>
#include <QPoint>

// A tap for headless tests: events are fed in by hand, right clicks are
// recorded instead of posted. Install with
// MouseTap::setFactory([] { return new FakeMouseTap; }).
class FakeMouseTap : public MouseTap
{
public:
    FakeMouseTap();
    ~FakeMouseTap() override;

    bool install(Callback callback) override;
    void postRightClick(const QPoint &location) override;

    // Delivers an event to every installed fake, in the order of installing,
    // as the system would hand one release to every tap.
    static void sendEvent(EventType type, const QPoint &location);
    // The right clicks posted so far, oldest first.
    static QList<QPoint> &postedClicks();
    // When set, install() fails as on a machine without the extensions.
    static bool refuseInstall;
    static int installedCount();
    // Forgets recorded clicks and the refusal flag.
    static void reset();

private:
    Callback callback;
    bool installed = false;
};

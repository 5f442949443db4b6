#include "services/platform/MouseTap.h"

#include "services/platform/X11MouseTap.h"

namespace {
MouseTap::Factory &factory()
{
    static MouseTap::Factory f;
    return f;
}
} // namespace

MouseTap::~MouseTap() = default;

MouseTap *MouseTap::create()
{
    if (factory())
        return factory()();
    return new X11MouseTap();
}

void MouseTap::setFactory(Factory f)
{
    factory() = std::move(f);
}

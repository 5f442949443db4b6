/*
 * Keeps a per-thread pointer to the switches in force; each Use saves the previous pointer and
 * restores it when destroyed.
 */
#include "document/PaintSwitches.h"

namespace {
const PaintSwitches kAllOn;
thread_local const PaintSwitches *inUse = nullptr;
} // namespace

const PaintSwitches &PaintSwitches::current()
{
    return inUse ? *inUse : kAllOn;
}

PaintSwitches::Use::Use(const PaintSwitches &switches)
    : m_before(inUse), m_switches(switches)
{
    inUse = &m_switches;
}

PaintSwitches::Use::~Use()
{
    inUse = m_before;
}

/*
 * Defines the static host factory, which is empty until start-up code assigns it.
 */
#include "ui/CUIWindowHost.h"

std::function<CUIWindowHost *()> CUIWindowHost::factory;

/*
 * Defines the builder slot, which starts empty; calling it unset throws std::bad_function_call.
 */
#include "ui/CResourceLibLink.h"

std::function<CResourceLibLink *(const CResourceLibLink::Pages &)> CResourceLibLink::factory;

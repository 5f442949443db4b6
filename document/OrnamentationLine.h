#pragma once

// The decorative line and rectangle share their data and most operations.
#include "document/OrnamentationFigure.h"

#include "engine/commands/ScreenToolLink.h"

std::function<QWidget *(ScreenToolLink::Tool, int)> ScreenToolLink::create;
std::function<void(ScreenToolLink::Tool, QWidget *)> ScreenToolLink::shown;
std::function<QImage(int)> ScreenToolLink::grab;

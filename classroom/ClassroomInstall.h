#pragma once

// Lets the Tool menu's commands open the classroom screen tools and grab
// the screen.
void installClassroom();

#include <functional>

class QWidget;
class TGolbalManager;

// Desktop annotation: the see-through window where a compositing window
// manager runs, the snapshot window elsewhere. The question is a seam so
// tests can take either road.
namespace AnnotationChoice {
extern std::function<bool()> compositeRunning;
QWidget *create(TGolbalManager *manager);
} // namespace AnnotationChoice

#pragma once

#include "ui/CUIMsgReceiver.h"

#include <functional>

class QWidget;

// A page of the secondary tool frame that another part of the program
// builds (the recording bar, the custom-programs bar), registered by its
// tool kind at start-up. `create` makes the page's object; the others may be
// left empty. A frame built without a registration leaves that page empty.
struct CToolFramePage
{
    std::function<QWidget *()> create;
    // Lays the object out for the frame's orientation (0 horizontal).
    std::function<void(QWidget *, int)> sort;
    // Re-texts the object from the language file.
    std::function<void(QWidget *)> reloadLanguage;
    // A UI message of the frame's target for this page (code, a).
    std::function<void(QWidget *, int, int)> message;
    // A page whose work goes on out of sight (the recording bar): its state,
    // 0 when idle, and a way to hear of each change, called after the
    // change's own handling is over.
    std::function<int(QWidget *)> state;
    std::function<void(QWidget *, std::function<void()>)> watchState;
};

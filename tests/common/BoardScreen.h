#pragma once

#include <QTemporaryFile>

// Makes the offscreen platform show one 1920x1080 screen at 96 dpi, as a
// classroom board has, for programs that measure or test at a board's size
// (page pictures and the canvas take the screen's size). Create it before
// the application.
class BoardScreen
{
public:
    BoardScreen();

private:
    QTemporaryFile m_config;
};

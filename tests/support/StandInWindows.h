#pragma once

#include "shell/Navigator.h"
#include "shell/WindowShell.h"

// Light stand-ins for the windows the composing window reaches, for tests of
// the shell and of window switching that need no database: each has the shell
// of its window (size, background, hover frame, grow timer) and its way back.
namespace quillora::testsupport {

using shell::Navigator;
using shell::WindowId;
using shell::WindowShell;

struct PanelWindow {
    QString name;        // Form2, Form3
    QString heading;     // shown on the panel
    int width, height;   // twips
    int parkTop;         // hover frame park position (top)
    QString exitButton;  // its 退出 picture button
    QPoint exitAt;       // twips
};

struct ScrollWindow {
    QString name;  // Form4 ...
    QString heading;
    int width, height;   // twips
    QString background;  // the background picture's name
    QString hoverFrame;  // empty: none
    WindowShell::Park park;
    int parkTwips;
    int hoverPen;
    bool growTimer;
    bool disableAfterStep;
    QString panelToMove;  // Form11's Frame1
    QString backButton;   // its 返回 picture button
    QPoint backAt;        // twips
};

WindowShell* makePanelWindow(Navigator& nav, WindowId id, const PanelWindow& spec);
WindowShell* makeScrollWindow(Navigator& nav, WindowId id, const ScrollWindow& spec);

void registerStandIns(Navigator& nav);

}  // namespace quillora::testsupport

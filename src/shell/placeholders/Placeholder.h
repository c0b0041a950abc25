#pragma once

#include "shell/Navigator.h"

// Stand-ins for the windows that are not built yet: each has the shell of its
// window (size, background, hover frame, grow timer) and its way back. Every
// window's stand-in lives in its own file; its real window replaces the one
// factory call in registerPlaceholders().
namespace quillora::shell::placeholders {

struct PanelWindow {
    QString name;          // Form2, Form3
    QString heading;       // shown on the panel
    int width, height;     // twips
    int parkTop;           // hover frame park position (top)
    QString exitButton;    // its 退出 picture button
    QPoint exitAt;         // twips
};

struct ScrollWindow {
    QString name;             // Form4 ...
    QString heading;
    int width, height;        // twips
    QString background;       // the background picture's name
    QString hoverFrame;       // empty: none
    WindowShell::Park park;
    int parkTwips;
    int hoverPen;
    bool growTimer;
    bool disableAfterStep;
    QString panelToMove;      // Form11's Frame1
    QString backButton;       // its 返回 picture button
    QPoint backAt;            // twips
};

WindowShell* makePanelWindow(Navigator& nav, WindowId id, const PanelWindow& spec);
WindowShell* makeScrollWindow(Navigator& nav, WindowId id, const ScrollWindow& spec);

WindowShell* createForm2(Navigator& nav);
WindowShell* createForm3(Navigator& nav);
WindowShell* createForm4(Navigator& nav);
WindowShell* createForm5(Navigator& nav);
WindowShell* createForm6(Navigator& nav);
WindowShell* createForm11(Navigator& nav);

void registerPlaceholders(Navigator& nav);

}  // namespace quillora::shell::placeholders

#include "shell/placeholders/Placeholder.h"

namespace quillora::shell::placeholders {

// The pattern-book browser, until it is built.
WindowShell* createForm2(Navigator& nav)
{
    return makePanelWindow(nav, WindowId::Form2,
                           {QStringLiteral("Form2"), QStringLiteral("词谱"), 14385, 7785, 15000,
                            QStringLiteral("Image1_3"), QPoint(13005, 7200)});
}

}  // namespace quillora::shell::placeholders

#include "shell/placeholders/Placeholder.h"

namespace quillora::shell::placeholders {

// The works list, until it is built.
WindowShell* createForm3(Navigator& nav)
{
    return makePanelWindow(nav, WindowId::Form3,
                           {QStringLiteral("Form3"), QStringLiteral("作品"), 14370, 7755, 9400,
                            QStringLiteral("Image4_2"), QPoint(12900, 7160)});
}

}  // namespace quillora::shell::placeholders

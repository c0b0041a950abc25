#include "shell/placeholders/Placeholder.h"

namespace quillora::shell::placeholders {

// The pattern editor, until it is built.
WindowShell* createForm6(Navigator& nav)
{
    return makeScrollWindow(nav, WindowId::Form6,
                            {QStringLiteral("Form6"), QStringLiteral("格律管理"), 15135, 8910, QStringLiteral("Image16"),
                             QStringLiteral("Shape3"), WindowShell::Park::LeftAndTop, -2000, 2, false, false, QString(),
                             QStringLiteral("Image13"), QPoint(12060, 6680)});
}

}  // namespace quillora::shell::placeholders

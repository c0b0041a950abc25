#include "shell/placeholders/Placeholder.h"

namespace quillora::shell::placeholders {

// The character tables, until they are built.
WindowShell* createForm11(Navigator& nav)
{
    return makeScrollWindow(nav, WindowId::Form11,
                            {QStringLiteral("Form11"), QStringLiteral("汉字管理"), 15015, 8880, QStringLiteral("Image1"),
                             QString(), WindowShell::Park::TopOnly, 0, 1, true, true, QStringLiteral("Frame1"),
                             QStringLiteral("Image2_9"), QPoint(13100, 7920)});
}

}  // namespace quillora::shell::placeholders

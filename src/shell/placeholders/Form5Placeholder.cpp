#include "shell/placeholders/Placeholder.h"

namespace quillora::shell::placeholders {

// The poetry library, until it is built.
WindowShell* createForm5(Navigator& nav)
{
    return makeScrollWindow(nav, WindowId::Form5,
                            {QStringLiteral("Form5"), QStringLiteral("诗词阅读"), 15120, 8895, QStringLiteral("Image7"),
                             QStringLiteral("Shape3"), WindowShell::Park::TopOnly, 10000, 1, true, true, QString(),
                             QStringLiteral("Image1_7"), QPoint(13100, 7920)});
}

}  // namespace quillora::shell::placeholders

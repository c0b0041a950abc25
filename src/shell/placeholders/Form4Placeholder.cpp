#include "shell/placeholders/Placeholder.h"

namespace quillora::shell::placeholders {

// The knowledge pages, until they are built.
WindowShell* createForm4(Navigator& nav)
{
    return makeScrollWindow(nav, WindowId::Form4,
                            {QStringLiteral("Form4"), QStringLiteral("诗词常识"), 15090, 8910, QStringLiteral("Image2"),
                             QStringLiteral("Shape2"), WindowShell::Park::TopOnly, 9800, 1, true, false, QString(),
                             QStringLiteral("Image8_6"), QPoint(13100, 7920)});
}

}  // namespace quillora::shell::placeholders

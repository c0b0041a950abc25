#pragma once

#include <QIcon>

namespace quillora::shell {

// The program's icon, drawn as packaging/quillora.svg draws it (a hanging
// scroll with three columns of verse and a seal), at the sizes a desktop asks.
QIcon applicationIcon();

}  // namespace quillora::shell

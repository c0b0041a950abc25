#pragma once

namespace quillora::store {
class CharacterStore;
}
namespace quillora::shell {
class Dialogs;
class Navigator;
struct LibrarySearchModes;
}  // namespace quillora::shell
namespace quillora::works {
class CollectionFolders;
}

namespace quillora::app {

// Tells the navigator how to make each window the composing window reaches.
// The store, the dialogs, the search modes and the folders must outlive the
// navigator's windows.
void registerWindows(shell::Navigator& navigator, store::CharacterStore& store, shell::Dialogs& dialogs,
                     shell::LibrarySearchModes& searchModes, works::CollectionFolders& folders);

}  // namespace quillora::app

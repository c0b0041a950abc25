#include "Windows.h"

#include "chars/Form11.h"
#include "knowledge/Form4.h"
#include "library/Form5.h"
#include "patterns/Form2.h"
#include "patterns/Form6.h"
#include "shell/Dialogs.h"
#include "shell/LetterKeyboard.h"
#include "shell/Navigator.h"
#include "store/CharacterStore.h"
#include "works/Form3.h"
#include "works/WorksTransfer.h"

namespace quillora::app {

void registerWindows(shell::Navigator& navigator, store::CharacterStore& store, shell::Dialogs& dialogs,
                     shell::LibrarySearchModes& searchModes, works::CollectionFolders& folders)
{
    using shell::Navigator;
    using shell::WindowId;
    navigator.setFactory(WindowId::Form2,
                         [&store, &dialogs](Navigator& nav) { return new patterns::Form2(store, dialogs, nav); });
    navigator.setFactory(WindowId::Form3, [&store, &dialogs, &folders](Navigator& nav) {
        return new works::Form3(store, dialogs, folders, &nav);
    });
    navigator.setFactory(WindowId::Form4,
                         [&store, &dialogs](Navigator& nav) { return new knowledge::Form4(store, dialogs, &nav); });
    navigator.setFactory(WindowId::Form5, [&store, &dialogs, &searchModes](Navigator& nav) {
        return new library::Form5(store, dialogs, searchModes, &nav);
    });
    navigator.setFactory(WindowId::Form6,
                         [&store, &dialogs](Navigator& nav) { return new patterns::Form6(store, dialogs, nav); });
    navigator.setFactory(WindowId::Form11, [&store, &dialogs, &searchModes](Navigator& nav) {
        return new chars::Form11(store, dialogs, &nav, &searchModes);
    });
}

}  // namespace quillora::app

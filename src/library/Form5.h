#pragma once

#include "library/Library.h"
#include "shell/WindowShell.h"

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace quillora::store {
class CharacterStore;
}

namespace quillora::shell {
class Dialogs;
class ArtPicture;
class LetterKeyboard;
class Navigator;
class PictureButton;
class ShellLabel;
struct LibrarySearchModes;
}  // namespace quillora::shell

namespace quillora::library {

// The poetry library window: authors on the right, titles on the left, the
// chosen poem between them; both lists narrowed by pinyin initials typed on
// the letter keyboard. In 编辑 mode five more buttons add, change and delete
// poems, reload the lists and recompute the stored initials. It loads once
// per run; 返回 only hides it, so lists, pages, marks and boxes stay.
class Form5 : public shell::WindowShell {
    Q_OBJECT
public:
    // modes: the program-wide AuthorSearchMode and WorkSearchMode, shared with
    // the character tables. navigator: takes the window back to the composing
    // window on 返回; without one 返回 only hides it.
    Form5(store::CharacterStore& store, shell::Dialogs& dialogs, shell::LibrarySearchModes& modes,
          shell::Navigator* navigator = nullptr, QWidget* parent = nullptr);

    // The picture buttons Image1(0) to Image1(7), by index.
    enum Button { ResetInitials, Refresh, AddWork, ChangeWork, DeleteWork, FindWork, FindAuthor, Return };

    const Library& library() const { return library_; }

    void Image1_Click(int index);
    void Image2_Click(int index);  // works list 上一页, 下一页
    void Image3_Click(int index);  // authors list 上一页, 下一页
    void Label4_Click(int k);      // a work
    void Label5_Click(int k);      // an author
    void Label4_MouseMove(int k);
    void Label5_MouseMove(int k);
    void Option1_Click();
    void Option2_Click();
    void Text1_Change();
    void Text4_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void Form_Load();
    bool reloadLibrary();  // false when the store refuses a list
    void addWork();
    void changeWork();
    void deleteWork();
    void resetInitials();
    void startSearch(bool& mode);

    // The boxes are the window's; the library reads them before an action and
    // the window shows what the action left.
    void takeBoxes();
    void showBoxes();
    void showLists();
    template <typename Action> void act(Action action);

    store::CharacterStore& store_;
    shell::Dialogs& dialogs_;
    shell::LibrarySearchModes& modes_;
    shell::Navigator* navigator_;
    Library library_;

    shell::ArtPicture* Image7 = nullptr;
    shell::ShellLabel* Label9 = nullptr;
    std::array<shell::ShellLabel*, kPageSize> Label4 {};
    std::array<shell::ShellLabel*, kPageSize> Label5 {};
    std::array<shell::PictureButton*, 2> Image2 {};
    std::array<shell::PictureButton*, 2> Image3 {};
    std::array<shell::PictureButton*, 8> Image1 {};
    shell::ShellLabel* Label6 = nullptr;
    shell::ShellLabel* Label7 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QPlainTextEdit* Text4 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    shell::LetterKeyboard* Frame3 = nullptr;
    QLineEdit* Text1 = nullptr;
};

}  // namespace quillora::library

#pragma once

#include "patterns/PatternBrowser.h"
#include "shell/WindowShell.h"

#include <array>

namespace quillora::store {
class CharacterStore;
}

class QLineEdit;

namespace quillora::shell {
class Dialogs;
class LetterKeyboard;
class Navigator;
class PictureButton;
class ShellLabel;
}  // namespace quillora::shell

namespace quillora::patterns {

// The pattern-book browser: 133 titles to a page on a light panel, from one
// of the three pattern books, which the seal steps through; a search box (typed
// into, or through the letter keyboard) narrows the list. A click on a title
// hands its pattern and book to the composing window (the navigator's home).
class Form2 : public shell::WindowShell {
    Q_OBJECT
public:
    Form2(store::CharacterStore& store, shell::Dialogs& dialogs, shell::Navigator& navigator,
          QWidget* parent = nullptr);

    const PatternBrowser& browser() const { return browser_; }

    // The handlers, one per user action.
    void Image1_Click(int index);  // 1 上一页, 2 下一页, 3 退出, 4 查找 (the letter keyboard)
    void Image2_Click();           // the book seal: the next pattern book
    void Label5_Click(int index);  // a title cell
    void Text1_Change();           // the search box

private:
    void buildControls();
    void showPage();

    store::CharacterStore& store_;
    shell::Dialogs& dialogs_;
    shell::Navigator& navigator_;
    PatternBrowser browser_;
    std::array<shell::ShellLabel*, PatternBrowser::kCells> Label5_ {};
    shell::PictureButton* Image2_ = nullptr;  // the book seal
    shell::ShellLabel* Label2_ = nullptr;     // the page number
    QLineEdit* Text1_ = nullptr;              // the search box
    shell::LetterKeyboard* Frame3_ = nullptr;
};

}  // namespace quillora::patterns

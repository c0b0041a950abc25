#pragma once

#include "knowledge/PageBook.h"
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
class Navigator;
class PictureButton;
class ShellLabel;
}  // namespace quillora::shell

namespace quillora::knowledge {

// The knowledge window: one page of 常识 at a time, its title in Text2 and its
// text in Text1, read in 阅览 mode and edited, inserted and deleted in 编辑 mode.
// It loads once per run; hiding it (返回) keeps the page it shows.
class Form4 : public shell::WindowShell {
    Q_OBJECT
public:
    // navigator: takes the window back to the composing window on 返回; without
    // one (a window on its own) 返回 only hides it.
    Form4(store::CharacterStore& store, shell::Dialogs& dialogs, shell::Navigator* navigator = nullptr,
          QWidget* parent = nullptr);

    // The picture buttons Image8(0) to Image8(6), by index.
    enum Button { InsertBefore, InsertAfter, DeletePage, SavePage, PreviousPage, NextPage, Return };

    const PageBook& book() const { return book_; }

    // Shows the first page whose title begins with prefix; false (and the
    // page left as it was) when there is none.
    Q_INVOKABLE bool showPageTitled(const QString& prefix);

    void Image8_Click(int index);
    void Option1_Click();
    void Option2_Click();

private:
    void Form_Load();
    void showPage(int page);
    void insertPage(PageBook::Where where);
    void deletePage();
    void savePage();
    void reportFailure(const QString& what);

    store::CharacterStore& store_;
    shell::Dialogs& dialogs_;
    shell::Navigator* navigator_;
    PageBook book_;

    shell::ArtPicture* Image2 = nullptr;
    shell::ShellLabel* Label9 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    shell::ShellLabel* Label2 = nullptr;
    shell::ShellLabel* Label5 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    std::array<shell::PictureButton*, 7> Image8 {};
};

}  // namespace quillora::knowledge

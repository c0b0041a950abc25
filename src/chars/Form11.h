#pragma once

#include "chars/CharacterTables.h"
#include "shell/WindowShell.h"

#include <array>

class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillora::store {
class CharacterStore;
}

namespace quillora::shell {
class Dialogs;
class ArtPicture;
class LetterKeyboard;
class Navigator;
class OutlineShape;
class PictureButton;
class ShellLabel;
struct LibrarySearchModes;
}  // namespace quillora::shell

namespace quillora::chars {

// The character-table window: a grid of 294 characters of the window's own
// rhyme book, paged by 294, narrowed to one rhyme group or by a character or
// pinyin search; a click on a character shows its record and its dictionary
// entry, which 修改, 加入 and 删除 store. It loads once per run; hiding it
// (返回) keeps book, list, page and boxes.
class Form11 : public shell::WindowShell {
    Q_OBJECT
public:
    // navigator: takes the window back to the composing window on 返回; without
    // one (a window on its own) 返回 only hides it. modes: the library's search
    // flags, switched off by the keyboard's 退出.
    Form11(store::CharacterStore& store, shell::Dialogs& dialogs, shell::Navigator* navigator = nullptr,
           shell::LibrarySearchModes* modes = nullptr, QWidget* parent = nullptr);

    // The picture buttons Image2(0) to Image2(9), by index.
    enum Button {
        NewRhymes,    // 中华新韵, shown while it is active: steps to 平水韵
        OtherRhymes,  // the seal of 平水韵, 词林正韵 or 中华通韵 while one is active: steps to the next
        FindCharacter,
        FindPinyin,
        ChangeRecord,
        AddRecord,
        DeleteRecord,
        PreviousPage,
        NextPage,
        Return,
    };

    const CharacterTables& tables() const { return tables_; }

    void Image2_Click(int index);
    void Label3_Click(int cell);
    void Combo1_Click();
    void Text6_Change();
    void Text7_Change();

private:
    void Form_Load();
    void switchBook(analysis::RhymeBook to);
    void fillGroupList();
    void showPage();
    void showDictionaryEntry(const std::optional<DictionaryEntry>& entry);
    void clearRecordRow();
    void deleteRecord();
    RecordFields recordFields() const;
    void reportFailure(const QString& what);

    store::CharacterStore& store_;
    shell::Dialogs& dialogs_;
    shell::Navigator* navigator_;
    CharacterTables tables_;

    shell::ArtPicture* Image1 = nullptr;
    shell::ShellLabel* Label9 = nullptr;
    std::array<shell::ShellLabel*, kGridCells> Label3 {};
    std::array<shell::ShellLabel*, 5> Label2 {};
    QLineEdit* Text1 = nullptr;  // id, shown but not editable
    QLineEdit* Text2 = nullptr;  // 汉字
    QLineEdit* Text3 = nullptr;  // 平仄
    QLineEdit* Text4 = nullptr;  // 拼音
    QLineEdit* Text5 = nullptr;  // 韵调
    QComboBox* Combo1 = nullptr;
    shell::ShellLabel* Label1 = nullptr;  // the page
    shell::ShellLabel* Label4 = nullptr;  // the note on codes
    QPlainTextEdit* Text8 = nullptr;      // the dictionary entry
    QLineEdit* Text9 = nullptr;           // its id, hidden
    std::array<shell::PictureButton*, 10> Image2 {};
    shell::OutlineShape* Shape2 = nullptr;  // outlines the button pressed last
    QPushButton* Command2 = nullptr;        // its caption names the active book

    QFrame* Frame1 = nullptr;  // the character search
    QLineEdit* Text6 = nullptr;
    shell::PictureButton* Image10 = nullptr;
    shell::PictureButton* Image9 = nullptr;

    shell::LetterKeyboard* Frame3 = nullptr;  // the pinyin search
    QLineEdit* Text7 = nullptr;
};

}  // namespace quillora::chars

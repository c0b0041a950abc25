#pragma once

#include "shell/WindowShell.h"
#include "works/WorksList.h"
#include "works/WorksTransfer.h"

#include <array>
#include <functional>

class QLineEdit;

namespace quillora::store {
class CharacterStore;
}

namespace quillora::shell {
class Dialogs;
class ArtPicture;
class Navigator;
class OutlineShape;
class PictureButton;
class ShellLabel;
}  // namespace quillora::shell

namespace quillora::works {

// The works window: the stored works by title, 80 to a page in four columns
// of twenty; reopens a work in the composing window, deletes one, and backs
// the whole table up to a `.sj` file and back. It opens beside the composing
// window and is closed by 退出 (or by reopening a work), so it loads afresh.
class Form3 : public shell::WindowShell {
    Q_OBJECT
public:
    // The save and open dialogs (PickSaveFile, PickOpenFile): the system's own
    // in the program, a test's stand-in that answers without showing one.
    struct FileRequest {
        bool save = false;
        QString startFolder;
        QString title;  // "保存文件" or "打开文件"
    };
    using FilePicker = std::function<QString(QWidget* parent, const FileRequest&)>;
    static QString systemFilePicker(QWidget* parent, const FileRequest& request);

    // folders: where the dialogs start, kept by main for the program's run.
    // navigator: its home window is the composing window that reopening
    // writes into; without one (a window on its own) reopening only closes.
    Form3(store::CharacterStore& store, shell::Dialogs& dialogs, CollectionFolders& folders,
          shell::Navigator* navigator = nullptr, FilePicker pickFile = systemFilePicker, QWidget* parent = nullptr);

    const WorksList& list() const { return list_; }

    // The handlers, one per user action.
    void Label4_MouseDown(int cell);
    void Label4_Click(int cell);
    void Label4_DblClick(int cell);
    void Image2_Click();           // 删除
    void Image3_Click();           // 备份
    void Image4_Click(int index);  // 上一页, 下一页, 退出
    void Image5_Click();           // 还原
    void Image6_Click();           // 编辑

    enum PageButton { PreviousPage, NextPage, Exit };

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    void showCells();
    void openForEditing(int index);
    QString pickFile(bool save);
    void closeWindow();
    // Moves the selection by `step` cells on the page shown (the arrow keys).
    void stepSelection(int step);

    store::CharacterStore& store_;
    shell::Dialogs& dialogs_;
    shell::Navigator* navigator_;
    WorksList list_;
    CollectionFolders& folders_;
    FilePicker filePicker_;

    shell::ArtPicture* Shape1 = nullptr;
    std::array<shell::ShellLabel*, WorksList::kCells> Label4 {};
    shell::OutlineShape* Shape3 = nullptr;
    shell::ShellLabel* Label1 = nullptr;
    shell::PictureButton* Image6 = nullptr;
    shell::PictureButton* Image5 = nullptr;
    shell::PictureButton* Image3 = nullptr;
    shell::PictureButton* Image2 = nullptr;
    std::array<shell::PictureButton*, 3> Image4 {};
    QLineEdit* Text1 = nullptr;  // selectedId
    QLineEdit* Text3 = nullptr;  // the path a file dialog returned
};

}  // namespace quillora::works

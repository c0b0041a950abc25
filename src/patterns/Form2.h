#pragma once

#include "patterns/PatternBrowser.h"
#include "shell/WindowShell.h"

#include <array>

namespace quillora::store {
class CharacterStore;
}

namespace quillora::shell {
class Navigator;
class PictureButton;
class ShellLabel;
}  // namespace quillora::shell

namespace quillora::patterns {

// The pattern-book browser: 133 titles of 常用词谱 to a page on a light panel.
// A click on a title hands its pattern to the composing window (the
// navigator's home window), whose boxes it writes by their names.
class Form2 : public shell::WindowShell {
    Q_OBJECT
public:
    Form2(store::CharacterStore& store, shell::Navigator& navigator, QWidget* parent = nullptr);

    const PatternBrowser& browser() const { return browser_; }

    // The handlers, one per user action.
    void Image1_Click(int index);  // 1 上一页, 2 下一页, 3 退出
    void Label5_Click(int index);  // a title cell

private:
    void buildControls();
    void showPage();

    store::CharacterStore& store_;
    shell::Navigator& navigator_;
    PatternBrowser browser_;
    std::array<shell::ShellLabel*, PatternBrowser::kCells> Label5_{};
};

}  // namespace quillora::patterns

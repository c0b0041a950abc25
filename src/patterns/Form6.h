#pragma once

#include "patterns/PatternEditor.h"
#include "shell/WindowShell.h"

#include <array>

class QLabel;
class QLineEdit;

namespace quillora::store {
class CharacterStore;
}

namespace quillora::shell {
class Dialogs;
class Navigator;
class OutlineShape;
class ShellLabel;
}  // namespace quillora::shell

namespace quillora::patterns {

// The pattern editor: the titles of 常用词谱 19 to a page, the chosen pattern
// in 19 pattern and 19 example line boxes with a scroll bar between them, the
// palette of metrical symbols, and adding, modifying and deleting patterns.
class Form6 : public shell::WindowShell {
    Q_OBJECT
public:
    Form6(store::CharacterStore& store, shell::Dialogs& dialogs, shell::Navigator& navigator,
          QWidget* parent = nullptr);

    const PatternEditor& editor() const { return editor_; }

    // The handlers, one per user action.
    void Image3_Click(int index);  // 0 上一页, 1 下一页
    void Label4_Click(int index);  // a title row
    void Label4_MouseMove(int index);
    void Text7_Click(int index);
    void PaletteClick(const QString& symbol);  // Label11_Click to Label16_Click
    void Label2_Click();                       // up
    void Label7_Click();                       // down
    void Label6_MouseDown(double yTwips);
    void Label6_MouseMove(double yTwips);
    void Label6_MouseUp();
    void Text4_DblClick();
    void Image8_Click();   // 刷新
    void Image9_Click();   // 修改
    void Image10_Click();  // 删除
    void Image11_Click();  // 加入
    void Image12_Click();  // 清空
    void Image13_Click();  // 返回

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void showList();
    void showLines();
    void showForm();
    void showThumb();
    void resetListColours();

    store::CharacterStore& store_;
    shell::Dialogs& dialogs_;
    shell::Navigator& navigator_;
    PatternEditor editor_;
    // Set while the window writes its own boxes, so that only typing reaches the lines.
    bool showing_ = false;

    std::array<shell::ShellLabel*, PatternEditor::kRows> Label4_ {};
    std::array<QLineEdit*, PatternEditor::kRows> Text7_ {};
    std::array<QLineEdit*, PatternEditor::kRows> Text8_ {};
    QLineEdit* Text4_ = nullptr;
    QLineEdit* Text5_ = nullptr;
    shell::ShellLabel* Label1_ = nullptr;
    shell::ShellLabel* Label2_ = nullptr;
    shell::ShellLabel* Label7_ = nullptr;
    QLabel* Label6_ = nullptr;
    shell::OutlineShape* Shape2_ = nullptr;
};

}  // namespace quillora::patterns

#pragma once

#include "analysis/Judgement.h"
#include "analysis/PatternPick.h"
#include "analysis/TuneVerdict.h"
#include "compose/ComposeLogic.h"
#include "shell/Navigator.h"
#include "shell/WindowShell.h"
#include "store/DatabaseKey.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QImage;
class QScrollArea;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QSettings;

namespace quillora::store {
class CharacterStore;
}
namespace quillora::shell {
class Dialogs;
class PictureButton;
}  // namespace quillora::shell

namespace quillora::compose {

// The composing window: title and poem, the chosen ci pattern, the result
// columns of the judgement, and the row of picture buttons. The pattern
// browser and the works list hand it their results through showPick() and
// showWork().
class Form1 : public shell::WindowShell {
    Q_OBJECT
public:
    // settings: where the active rhyme book is remembered between runs; none:
    // every run starts with 中华新韵.
    Form1(store::CharacterStore& store, shell::Dialogs& dialogs, shell::Navigator& navigator,
          QSettings* settings = nullptr, QWidget* parent = nullptr);
    ~Form1() override;

    // The boxes a judgement reads and writes, with CR LF line breaks.
    analysis::ComposeBoxes boxes() const;
    void setBoxes(const analysis::ComposeBoxes& boxes);
    // The active rhyme book: the caption of the never-shown Command2.
    QString rhymeBook() const;

    // A pattern picked in the pattern browser: the result columns and the
    // summary are emptied, the tune name, pattern lines and example lines
    // shown, and its book kept for the next save.
    void showPick(const analysis::PatternPick& pick);
    // A work reopened from the works list: its title and body, and the
    // pattern taken afresh from the book it was saved from.
    void showWork(const QString& title, const QString& body, const analysis::PatternPick& pick);
    // Empties the example, pattern and result columns and the summary (a
    // reopen of an empty cell), keeping title, body and tune name.
    void clearColumns();
    // Empties the summary in the message panel.
    void clearSummary();
    // The pattern book the shown pattern came from; 常用词谱 until one is picked.
    const QString& patternBook() const { return patternBook_; }

    // Where 打印 prints; by default the system's default printer. With none,
    // 打印 says so and offers 打印预览 and saving the page as PDF.
    using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;
    void setPrinterSource(PrinterSource source) { printerSource_ = std::move(source); }

    // 设置密码: where the writer's own key is kept, where the current key came
    // from, and how a key is asked for (nullopt: the writer cancelled). Without
    // a key store the entry does nothing.
    using KeyPrompt = std::function<std::optional<QString>(QWidget* parent, const QString& label)>;
    void setKeyStore(store::KeyStore* keys, store::KeySource source, KeyPrompt prompt = {});

    // The handlers, one per user action.
    void Image9_Click();   // 词谱
    void Image10_Click();  // 作品
    void Image11_Click();  // 判断
    void Image12_Click();  // 保存
    void Image13_Click();  // 清空
    void Image14_Click();  // 菜单
    void Image15_Click();  // the rhyme-book seal: steps to the next of the four books
    void Image16_Click();  // 打印
    void Image17_Click();  // 退出
    void Image18_Click();  // closes the message panel
    void Image19_Click();  // closes the menu panel
    void Image20_Click();
    void Image21_Click();          // marks by the pattern / by the rules
    void Label1_Click(int index);  // index 7: 设置密码, 8: 复制结果, 9: 存为图片
    void Label1_DblClick();

    // The judged poem, for sharing: as plain text on the clipboard, and as a
    // picture saved to a PNG file the writer picks.
    void copyJudgement();
    void saveJudgementImage();
    QImage judgementImage() const;
    // Ctrl+Z after 清空 (with nothing typed since): everything comes back.
    bool undoClear();
    // F1: the knowledge page that explains the marks.
    void showMarksHelp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A close from the desktop (Alt+F4) asks as 退出 does.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildShortcuts();
    void closePanel();
    void showSummary();
    bool printPage(QPrinter& printer);
    void previewPage();
    void savePdf();
    // A file name asked through the dialogs, with `suffix` added where the
    // writer gave none; empty when cancelled.
    QString askSaveFile(const QString& filter, const QString& suffix);
    void setPassword();
    void showRhymeBook(const QString& book);
    QPlainTextEdit* column(const QString& name, int left, int width, bool readOnly);
    int wrapCells() const;

    // What 清空 emptied, until the writer types again.
    struct Cleared {
        analysis::ComposeBoxes boxes;
        QString Text3, Label11, patternBook, autoTune;
    };

    store::CharacterStore& store_;
    shell::Dialogs& dialogs_;
    shell::Navigator& navigator_;
    std::unique_ptr<analysis::Judge> judge_;
    QString autoTune_;           // the form the last 判断 found and filled in; empty when a tune was picked
    bool marksByRules_ = false;  // Text8 shows the rules' marks (kept in the settings)
    PrinterSource printerSource_;
    QString patternBook_ = analysis::kCommonPatternBook;
    analysis::TuneFormCache tuneForms_;  // every form of every tune, for the verdict on a ci
    QSettings* settings_;
    store::KeyStore* keys_ = nullptr;
    store::KeySource keySource_ = store::KeySource::BuiltIn;
    KeyPrompt keyPrompt_;
    SavedWork saved_;  // the work as last saved or opened
    std::optional<Cleared> cleared_;
    bool writing_ = false;  // the window itself writes the title or poem

    QPlainTextEdit *Text2_ = nullptr, *Text3_ = nullptr, *Text5_ = nullptr, *Text6_ = nullptr, *Text8_ = nullptr,
                   *Text12_ = nullptr;
    QLineEdit *Text4_ = nullptr, *Text13_ = nullptr;
    QLabel *Label1_1_ = nullptr, *Label2_ = nullptr, *Label3_ = nullptr, *Label4_ = nullptr, *Label11_ = nullptr,
           *Label12_ = nullptr;
    QScrollArea* Scroll4_ = nullptr;
    QPushButton* Command2_;
    QWidget* Image15_;
    shell::PictureButton *Image20_, *Image21_;
    QList<QWidget*> buttons_;  // the row of buttons, in Tab order
    QFrame *Frame3_, *Frame4_;
};

}  // namespace quillora::compose

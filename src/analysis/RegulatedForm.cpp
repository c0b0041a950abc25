#include "RegulatedForm.h"

namespace quillora::analysis {

namespace {

// The five-character core of a line, by the tone of its second position and
// of its end: 仄仄平平仄, 仄仄仄平平, 平平平仄仄, 平平仄仄平, with the positions
// custom leaves free marked ⊙ (仄可平) or ◎ (平可仄).
TextView coreSymbols(bool levelSecond, bool levelEnd)
{
    if (!levelSecond)
        return levelEnd ? U"⊙●●○○" : U"⊙●○○●";
    return levelEnd ? U"○○●●○" : U"◎○○●●";
}

}  // namespace

QString RegulatedForm::name() const
{
    QString out;
    const QString size = characters == 7 ? QStringLiteral("七") : QStringLiteral("五");
    if (lines == 4)
        out = size + QStringLiteral("绝");
    else if (lines == 8)
        out = size + QStringLiteral("律");
    else
        out = size + QStringLiteral("言排律");
    if (!levelRhyme)
        out += QStringLiteral("仄韵");
    out += levelStart ? QStringLiteral("平起") : QStringLiteral("仄起");
    out += firstRhymes ? QStringLiteral("首句入韵") : QStringLiteral("首句不入韵");
    return out;
}

std::optional<RegulatedForm> RegulatedForm::fromName(const QString& name, int poemLines)
{
    RegulatedForm form;
    QStringView rest(name);
    if (rest.startsWith(u'五'))
        form.characters = 5;
    else if (rest.startsWith(u'七'))
        form.characters = 7;
    else
        return std::nullopt;
    rest = rest.mid(1);
    if (rest.startsWith(u'绝')) {
        form.lines = 4;
        rest = rest.mid(1);
    } else if (rest.startsWith(u'律')) {
        form.lines = 8;
        rest = rest.mid(1);
    } else if (rest.startsWith(QStringLiteral("言排律"))) {
        form.lines = poemLines >= 10 && poemLines % 2 == 0 ? poemLines : 10;
        rest = rest.mid(3);
    } else {
        return std::nullopt;
    }
    if (rest.startsWith(QStringLiteral("仄韵"))) {
        form.levelRhyme = false;
        rest = rest.mid(2);
    }
    if (rest.startsWith(QStringLiteral("平起")))
        form.levelStart = true;
    else if (rest.startsWith(QStringLiteral("仄起")))
        form.levelStart = false;
    else
        return std::nullopt;
    rest = rest.mid(2);
    if (rest == QStringLiteral("首句入韵"))
        form.firstRhymes = true;
    else if (rest == QStringLiteral("首句不入韵"))
        form.firstRhymes = false;
    else
        return std::nullopt;
    return form;
}

Text RegulatedForm::patternLine(int i, bool second) const
{
    // A seven-character line puts the opposite pair in front of the five.
    const bool coreSecond = characters == 7 ? !second : second;
    const bool foot = rhymes(i);
    const bool levelEnd = foot == levelRhyme;
    Text line;
    if (characters == 7)
        line = coreSecond ? U"⊙●" : U"◎○";
    line += coreSymbols(coreSecond, levelEnd);
    if (foot)
        line.back() = levelRhyme ? U'△' : U'▲';
    return line;
}

std::vector<Text> RegulatedForm::pattern() const
{
    std::vector<Text> out;
    out.reserve(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i)
        out.push_back(patternLine(i));
    return out;
}

}  // namespace quillora::analysis

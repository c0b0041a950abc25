#include "Metre.h"

#include "ToneTable.h"

#include <optional>
#include <unordered_map>

namespace quillora::analysis {

namespace {

bool contains(TextView set, char32_t c)
{
    return set.find(c) != TextView::npos;
}

bool isRhymeSymbol(char32_t c)
{
    return c == U'△' || c == U'▲';
}

}  // namespace

Text toText(const QString& s)
{
    Text out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(c, s[i + 1]));
            ++i;
        } else {
            out.push_back(c.unicode());
        }
    }
    return out;
}

QString toQString(TextView s)
{
    QString out;
    out.reserve(static_cast<qsizetype>(s.size()));
    for (const char32_t c : s) {
        if (QChar::requiresSurrogates(c)) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(static_cast<char16_t>(c)));
        }
    }
    return out;
}

Text trimSpaces(TextView s)
{
    const auto first = s.find_first_not_of(U' ');
    if (first == TextView::npos)
        return {};
    const auto last = s.find_last_not_of(U' ');
    return Text(s.substr(first, last - first + 1));
}

QString trimSpaces(const QString& s)
{
    qsizetype first = 0;
    qsizetype end = s.size();
    while (first < end && s[first] == u' ')
        ++first;
    while (end > first && s[end - 1] == u' ')
        --end;
    return s.mid(first, end - first);
}

QString withCrLf(const QString& s)
{
    if (!s.contains(u'\n'))
        return s;
    QString out;
    out.reserve(s.size() + s.size() / 8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\n' && (i == 0 || s[i - 1] != u'\r'))
            out.append(u'\r');
        out.append(s[i]);
    }
    return out;
}

TextView ToneColumnStrip(RhymeBook book)
{
    static constexpr TextView xinyun = U"\r\n,，。！!?？)(）（、";
    static constexpr TextView pingshui = U"\r\n,，。！!?？)(）（、韵读句叠";
    return book == RhymeBook::Pingshuiyun ? pingshui : xinyun;
}

TextView GroupColumnStrip()
{
    return U"\r\n,，。！!？)(）（韵读句、";
}

TextView CountStrip()
{
    return U",.;:[]{}?。，！“”’、!？)(）（\r\n";
}

Text stripped(TextView s, TextView set)
{
    Text out;
    out.reserve(s.size());
    for (const char32_t c : s) {
        if (!contains(set, c))
            out.push_back(c);
    }
    return out;
}

std::vector<Text> SplitLines(TextView text, bool appendBreak)
{
    Text s = trimSpaces(text);
    if (appendBreak)
        s += kCrLf;
    std::vector<Text> lines;
    TextView rest = s;
    for (auto at = rest.find(kCrLf); at != TextView::npos; at = rest.find(kCrLf)) {
        lines.push_back(stripped(rest.substr(0, at), U" \r\n"));
        rest.remove_prefix(at + kCrLf.size());
    }
    lines.emplace_back();
    return lines;
}

char32_t JudgePosition(char32_t p, char32_t t)
{
    const bool knownTone = t == U'○' || t == U'●' || t == U'※' || t == kNotInBook;
    switch (p) {
    case U'⊙':
    case U'◎':
        return U'★';
    case U'○':
    case U'△':
    case U'●':
    case U'▲':
        if (knownTone) {
            if (t == U'※' || t == kNotInBook)
                return U'※';
            const bool level = p == U'○' || p == U'△';
            return (t == U'○') == level ? U'★' : U'¤';
        }
        break;
    default:
        break;
    }
    // Any other symbol, or none, is right only where it is the tone mark itself.
    return p != 0 && p == t ? U'★' : U'¤';
}

Text toneColumn(TextView poem, TextView strip, const ToneLookup& table)
{
    Text out;
    out.reserve(poem.size() * 2 + 4);
    for (const Text& line : SplitLines(poem, true)) {
        for (const char32_t c : line) {
            if (!contains(strip, c))
                out.push_back(table.ToneMarkOf(c));
        }
        out += kCrLf;
    }
    out += kCrLf;
    return out;
}

Text groupColumn(TextView poem, const ToneLookup& table)
{
    Text out;
    out.reserve(poem.size() * 2 + 4);
    for (const Text& line : SplitLines(poem, true)) {
        for (const char32_t c : line) {
            if (!contains(GroupColumnStrip(), c))
                out.push_back(table.GroupNameOf(c));
        }
        out += kCrLf;
    }
    out += kCrLf;
    return out;
}

PatternColumn patternColumn(TextView pattern, TextView tones)
{
    PatternColumn result;
    const std::vector<Text> p = SplitLines(pattern, false);
    // SplitLines gives one line more than the trimmed tone column has CR LF, so
    // every tone line is judged, the empty ones included.
    const std::vector<Text> t = SplitLines(tones, false);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Text empty;
        const Text& symbols = i < p.size() ? p[i] : empty;
        for (std::size_t k = 0; k < t[i].size(); ++k) {
            const char32_t mark = JudgePosition(k < symbols.size() ? symbols[k] : 0, t[i][k]);
            result.wrongTone |= mark == U'¤';
            result.bothReadings |= mark == U'※';
            result.marks.push_back(mark);
        }
        result.marks += kCrLf;
    }
    return result;
}

RhymeLines JudgeRhymes(TextView pattern, TextView groups)
{
    RhymeLines result;
    const std::vector<Text> p = SplitLines(pattern, false);
    const std::vector<Text> g = SplitLines(groups, false);
    std::optional<char32_t> first;  // the first rhyme foot's group; none while the foot is missing
    for (std::size_t i = 0; i < g.size(); ++i) {
        const Text empty;
        const Text& pl = i < p.size() ? p[i] : empty;
        const Text& gl = g[i];
        if (!pl.empty() && isRhymeSymbol(pl.back())) {
            const std::optional<char32_t> foot =
                gl.empty() ? std::nullopt : std::optional<char32_t>(gl.back());
            if (first && foot != first)
                result.rhymeChanged = true;
            if (!first)
                first = foot;
            result.lines.push_back(pl.back());
            result.lines += U"----";
            if (foot)
                result.lines.push_back(*foot);
            result.lines += kCrLf;
        } else if (!pl.empty() && !gl.empty()) {
            result.lines += U"------";
            result.lines += kCrLf;
        }
    }
    return result;
}

int lineCount(TextView text)
{
    const Text s = trimSpaces(text);
    int count = 0;
    TextView rest = s;
    for (auto at = rest.find(kCrLf); at != TextView::npos; at = rest.find(kCrLf)) {
        if (at > 0)
            ++count;
        rest.remove_prefix(at + kCrLf.size());
    }
    if (!rest.empty())
        ++count;
    return count;
}

int characterCount(TextView text)
{
    return static_cast<int>(trimSpaces(stripped(trimSpaces(text), CountStrip())).size());
}

Text repeatedCharacters(TextView poem)
{
    const Text d = stripped(trimSpaces(poem), CountStrip());
    std::unordered_map<char32_t, std::size_t> seen;  // occurrences so far
    std::unordered_map<char32_t, std::size_t> total;
    for (const char32_t c : d)
        ++total[c];
    Text out;
    for (const char32_t c : d) {
        // A repeated character is listed where it occurs for the last time.
        if (++seen[c] == total[c] && total[c] > 1)
            out.push_back(c);
    }
    return out;
}

}  // namespace quillora::analysis

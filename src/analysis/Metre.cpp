#include "Metre.h"

#include "ToneTable.h"

#include <algorithm>
#include <unordered_map>

namespace quillora::analysis {

namespace {

Text stripped(TextView s, TextView set)
{
    Text out;
    out.reserve(s.size());
    for (const char32_t c : s) {
        if (set.find(c) == TextView::npos)
            out.push_back(c);
    }
    return out;
}

bool isRhymeSymbol(char32_t c)
{
    return c == U'△' || c == U'▲';
}

bool isOpeningBracket(char32_t c)
{
    return c == U'(' || c == U'（' || c == U'[' || c == U'【';
}

bool isClosingBracket(char32_t c)
{
    return c == U')' || c == U'）' || c == U']' || c == U'】';
}

// The position of the bracket that closes the one at open, on the same line;
// npos when there is none.
std::size_t closingBracket(TextView text, std::size_t open)
{
    int depth = 0;
    for (std::size_t j = open; j < text.size() && text[j] != U'\r' && text[j] != U'\n'; ++j) {
        if (isOpeningBracket(text[j]))
            ++depth;
        else if (isClosingBracket(text[j]) && --depth == 0)
            return j;
    }
    return TextView::npos;
}

// Calls f with every poem character of text, in order (see poemCharacters).
template <typename F> void forEachPoemCharacter(TextView text, F&& f)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (isOpeningBracket(c)) {
            // An annotation such as (韵) or 【叠】 goes with its brackets; an
            // opening bracket never closed on its line is only a mark.
            const std::size_t close = closingBracket(text, i);
            if (close != TextView::npos)
                i = close;
            continue;
        }
        if (c == U'\r' || c == U'\n' || isPunctuation(c))
            continue;
        f(c);
    }
}

// The groups a rhyme foot may rhyme in, the one it shows by itself first: its
// own group, then every other reading's, latest first. 词林正韵 keeps the
// readings of the tone class the symbol asks for, where the foot has one. A
// character the book lacks has only 0, "空".
std::vector<int> footGroups(const ToneLookup& table, char32_t c, char32_t symbol)
{
    std::vector<int> groups;
    const auto add = [&groups](int g) {
        if (g != 0 && std::find(groups.begin(), groups.end(), g) == groups.end())
            groups.push_back(g);
    };
    const int own = table.groupOf(c);
    const auto readings = table.readingsOf(c);
    if (table.book() == RhymeBook::Cilin) {
        const Tone wanted = symbol == U'△' ? Tone::Level : Tone::Oblique;
        for (auto r = readings.rbegin(); r != readings.rend(); ++r) {
            if (r->tone == wanted || r->tone == Tone::Both)
                add(r->group);
        }
        const auto at = std::find(groups.begin(), groups.end(), own);
        if (at != groups.end())
            std::rotate(groups.begin(), at, at + 1);
    }
    if (groups.empty()) {
        add(own);
        for (auto r = readings.rbegin(); r != readings.rend(); ++r)
            add(r->group);
    }
    if (groups.empty())
        groups.push_back(0);
    return groups;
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

bool isPunctuation(char32_t c)
{
    if (c >= 0x4E00 && c <= 0x9FFF)
        return false;  // the common ideographs, most of every poem
    switch (QChar::category(c)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Format:
    case QChar::Other_Control:
        return true;
    default:
        return false;
    }
}

Text poemCharacters(TextView text)
{
    Text out;
    out.reserve(text.size());
    forEachPoemCharacter(text, [&out](char32_t c) { out.push_back(c); });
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

Text toneColumn(TextView poem, const ToneLookup& table)
{
    Text out;
    out.reserve(poem.size() * 2 + 4);
    for (const Text& line : SplitLines(poem, true)) {
        forEachPoemCharacter(
            line, [&](char32_t c) { out.push_back(c == kLostCharacter ? kNotInBook : table.ToneMarkOf(c)); });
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

RhymeLines JudgeRhymes(TextView pattern, TextView poem, const ToneLookup& table)
{
    RhymeLines result;
    const QStringList& groupNames = RhymeGroupNames(table.book());
    const auto nameOf = [&groupNames](int number) -> const QString& {
        return number > 0 && number <= groupNames.size() ? groupNames[number - 1] : kNotInBookName;
    };
    std::vector<Text> characters;
    for (const Text& line : SplitLines(poem, true)) {
        characters.push_back(poemCharacters(line));
        QStringList names;
        names.reserve(static_cast<qsizetype>(characters.back().size()));
        for (const char32_t c : characters.back())
            names << (c == kLostCharacter ? kNotInBookName : nameOf(table.groupOf(c)));
        result.groups.push_back(std::move(names));
    }
    const std::vector<Text> p = SplitLines(pattern, false);
    // The pattern is read as far as the group column reaches with the two
    // empty lines that close it.
    const std::size_t n = characters.size() + 2;
    const Text empty;
    const auto patternLine = [&](std::size_t i) -> const Text& { return i < p.size() ? p[i] : empty; };
    const auto poemLine = [&](std::size_t i) -> const Text& { return i < characters.size() ? characters[i] : empty; };

    // Every foot's groups; a missing or lost character has none to weigh.
    std::vector<std::vector<int>> groups;
    for (std::size_t i = 0; i < n; ++i) {
        const Text& pl = patternLine(i);
        if (pl.empty() || !isRhymeSymbol(pl.back()))
            continue;
        const Text& line = poemLine(i);
        result.feet.push_back({i, pl.back(), QString(), false});
        if (line.empty() || line.back() == kLostCharacter)
            groups.emplace_back();
        else
            groups.push_back(footGroups(table, line.back(), pl.back()));
    }

    // The group most feet share; among equals the one most feet show by
    // themselves, then the earliest.
    struct Count {
        std::size_t cover = 0, own = 0;
    };
    std::unordered_map<int, Count> counts;
    std::vector<int> order;
    for (const auto& candidates : groups) {
        for (const int g : candidates) {
            auto [at, fresh] = counts.try_emplace(g);
            if (fresh)
                order.push_back(g);
            ++at->second.cover;
        }
        if (!candidates.empty())
            ++counts[candidates.front()].own;
    }
    int best = -1;
    Count bestCount;
    for (const int g : order) {
        const Count& c = counts[g];
        if (c.cover > bestCount.cover || (c.cover == bestCount.cover && c.own > bestCount.own)) {
            best = g;
            bestCount = c;
        }
    }

    bool footSeen = false;
    for (std::size_t f = 0; f < result.feet.size(); ++f) {
        RhymeFoot& foot = result.feet[f];
        const Text& line = poemLine(foot.line);
        if (line.empty()) {
            // A foot missing after the first one leaves the rhyme.
            foot.changed = footSeen;
            continue;
        }
        footSeen = true;
        if (groups[f].empty()) {
            foot.group = kNotInBookName;  // a lost character rhymes with anything
            continue;
        }
        const bool shared = std::find(groups[f].begin(), groups[f].end(), best) != groups[f].end();
        foot.group = nameOf(shared ? best : groups[f].front());
        foot.changed = !shared;
        result.groups[foot.line].back() = foot.group;
    }

    std::size_t f = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Text& pl = patternLine(i);
        if (!pl.empty() && isRhymeSymbol(pl.back())) {
            const RhymeFoot& foot = result.feet[f++];
            result.lines +=
                toQString(TextView(&foot.symbol, 1)) + QStringLiteral("----") + foot.group + QStringLiteral("\r\n");
            result.rhymeChanged |= foot.changed;
        } else if (!pl.empty() && !poemLine(i).empty()) {
            result.lines += QStringLiteral("------\r\n");
        }
    }
    return result;
}

int lineCount(TextView text)
{
    const Text s = trimSpaces(text);
    int count = 0;
    TextView rest = s;
    for (auto at = rest.find(kCrLf);; at = rest.find(kCrLf)) {
        bool any = false;
        forEachPoemCharacter(rest.substr(0, at), [&any](char32_t) { any = true; });
        count += any;
        if (at == TextView::npos)
            break;
        rest.remove_prefix(at + kCrLf.size());
    }
    return count;
}

int characterCount(TextView text)
{
    int count = 0;
    forEachPoemCharacter(text, [&count](char32_t) { ++count; });
    return count;
}

Text repeatedCharacters(TextView poem)
{
    const Text d = poemCharacters(poem);
    std::unordered_map<char32_t, std::size_t> seen;  // occurrences so far
    std::unordered_map<char32_t, std::size_t> total;
    for (const char32_t c : d)
        ++total[c];
    Text out;
    for (const char32_t c : d) {
        // A repeated character is listed where it occurs for the last time;
        // lost characters are no repetition.
        if (++seen[c] == total[c] && total[c] > 1 && c != kLostCharacter)
            out.push_back(c);
    }
    return out;
}

}  // namespace quillora::analysis

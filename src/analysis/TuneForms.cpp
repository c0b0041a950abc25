#include "analysis/TuneForms.h"

#include "store/CharacterStore.h"
#include "text/PlainText.h"

#include <QRegularExpression>

#include <algorithm>

namespace quillora::analysis {

namespace {

constexpr char16_t kDou = u'、';

// For each line of a stored text that a "-" closes, whether it ends at a 读
// pause; what follows the last "-" is not shown, so it is no line.
QVector<bool> pauseEnds(const QString& stored)
{
    QVector<bool> ends;
    QChar last;
    for (const QChar c : stored) {
        if (c == u'-') {
            ends.push_back(last == kDou);
            last = QChar();
        } else if (!c.isSpace()) {
            last = c;
        }
    }
    return ends;
}

int letterCount(const QString& line)
{
    int n = 0;
    for (const char32_t c : line.toUcs4())
        n += QChar::isLetterOrNumber(c) ? 1 : 0;
    return n;
}

}  // namespace

QString tuneNameOf(const QString& title)
{
    const qsizetype dot = title.indexOf(u'·');
    return (dot < 0 ? title : title.left(dot)).trimmed();
}

QStringList aliasesOf(const QString& example)
{
    static const QRegularExpression separators(QStringLiteral("[、，,；;/ 　]"));
    QStringList aliases;
    if (!example.contains(u'名'))
        return aliases;
    for (const QString& piece : example.split(u'-')) {
        QString line = piece;
        line.remove(u'\r').remove(u'\n');
        line = line.trimmed();
        if (!line.startsWith(QStringLiteral("又名")) && !line.startsWith(QStringLiteral("一名")) &&
            !line.startsWith(QStringLiteral("亦名")))
            continue;
        line = line.mid(2);
        while (!line.isEmpty() && (line.front() == u'：' || line.front() == u':'))
            line.remove(0, 1);
        for (QString name : line.split(separators, Qt::SkipEmptyParts)) {
            while (!name.isEmpty() && QStringLiteral("。.等").contains(name.back()))
                name.chop(1);
            if (!name.isEmpty() && !aliases.contains(name))
                aliases << name;
        }
    }
    return aliases;
}

bool isRegulatedVerse(const QString& title)
{
    static const QRegularExpression regulated(QStringLiteral("^[五七][绝律]"));
    return regulated.match(title).hasMatch();
}

TuneForm tuneForm(const QString& book, const QString& title, const QString& pattern, const QString& example)
{
    return {book, title, pickPattern(title, pattern, example, book), aliasesOf(example),
            formLineLengths(pattern, example)};
}

QVector<TuneForm> readTuneForms(store::CharacterStore& store, bool* failed)
{
    if (failed)
        *failed = false;
    QVector<TuneForm> forms;
    for (const QString& book : kPatternBooks) {
        // The table name is one of three constants, never data.
        if (!store.Open(QStringLiteral("select *from ") + book)) {
            if (failed)
                *failed = true;
            store.Close();
            continue;
        }
        const int n = store.RecordCount();
        for (int i = 0; i < n; ++i, store.movenext()) {
            const QString title = store.text(QStringLiteral("篇名"));
            if (book == kCommonPatternBook && isRegulatedVerse(title))
                continue;
            forms.push_back(
                tuneForm(book, title, store.text(QStringLiteral("格律")), store.text(QStringLiteral("正文"))));
        }
        store.Close();
    }
    return forms;
}

QVector<TuneForm> formsOfTune(const QString& name, const QVector<TuneForm>& all)
{
    const QString tune = tuneNameOf(name);
    if (tune.isEmpty())
        return {};
    QStringList names {tune};
    for (const TuneForm& form : all) {
        if (tuneNameOf(form.title) == tune) {
            for (const QString& alias : form.aliases)
                if (!names.contains(alias))
                    names << alias;
        }
    }
    QVector<TuneForm> forms;
    for (const TuneForm& form : all) {
        if (names.contains(tuneNameOf(form.title)) || form.aliases.contains(tune))
            forms.push_back(form);
    }
    return forms;
}

QVector<int> poemLineLengths(const QString& poem)
{
    QString text = quillora::text::toLf(poem);
    QVector<int> lengths;
    bool joinNext = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        const int n = letterCount(line);
        if (n == 0)
            continue;
        if (joinNext && !lengths.isEmpty())
            lengths.back() += n;
        else
            lengths.push_back(n);
        joinNext = line.endsWith(kDou);
    }
    return lengths;
}

QVector<int> formLineLengths(const QString& pattern, const QString& example)
{
    const QVector<bool> pauses = pauseEnds(example);
    QVector<int> lengths;
    bool joinNext = false;
    int line = 0;
    int symbols = 0;
    for (const QChar c : pattern) {
        if (c != u'-') {
            // A symbol outside the Basic Multilingual Plane counts once.
            symbols += c.isSpace() || c.isLowSurrogate() ? 0 : 1;
            continue;
        }
        if (symbols > 0) {
            if (joinNext && !lengths.isEmpty())
                lengths.back() += symbols;
            else
                lengths.push_back(symbols);
            joinNext = line < pauses.size() && pauses[line];
        }
        ++line;
        symbols = 0;
    }
    return lengths;
}

QVector<FormCandidate> rankForms(const QVector<TuneForm>& forms, const QString& poem)
{
    const QVector<int> lines = poemLineLengths(poem);
    QVector<FormCandidate> ranked;
    ranked.reserve(forms.size());
    for (int i = 0; i < forms.size(); ++i) {
        const QVector<int>& own = forms[i].lineLengths;
        ranked.push_back({i, own == lines, static_cast<int>(std::abs(own.size() - lines.size()))});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const FormCandidate& a, const FormCandidate& b) {
        if (a.fits != b.fits)
            return a.fits;
        return a.lineGap < b.lineGap;
    });
    return ranked;
}

std::optional<int> chooseForm(const QVector<TuneForm>& forms, const QString& poem)
{
    const QVector<FormCandidate> ranked = rankForms(forms, poem);
    if (ranked.isEmpty())
        return std::nullopt;
    return ranked.front().form;
}

}  // namespace quillora::analysis

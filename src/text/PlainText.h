#pragma once

#include <QString>

// Small text helpers every layer shares: trimming the writer's blanks and the
// two line-break conventions (the database and the boxes' readers keep CR LF;
// the editors work with LF).
namespace quillora::text {

// Without leading and trailing spaces (U+0020 only: a full-width space or a
// line break is part of the text).
inline QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

// Every line break (CR LF, a lone CR or a lone LF) as LF.
inline QString toLf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Every LF as CR LF; a CR LF stays as it is. (A lone CR is left alone: the
// boxes never hold one, and the checker keeps what it was given.)
inline QString toCrLf(const QString& text)
{
    if (!text.contains(u'\n'))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            out.append(u'\r');
        out.append(text[i]);
    }
    return out;
}

}  // namespace quillora::text

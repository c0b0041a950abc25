#pragma once

#include <QString>

// A stored text of n numbered lines, each followed by "-".
inline QString numberedLines(const QString& stem, int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += stem + QString::number(i) + u'-';
    return text;
}

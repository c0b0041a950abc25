#include "RhymeBook.h"

namespace quillora::analysis {

namespace {

QStringList splitNames(const char* names)
{
    QStringList list;
    for (const char32_t c : QString::fromUtf8(names).toUcs4())
        list << QString::fromUcs4(&c, 1);
    return list;
}

}  // namespace

QString rhymeBookName(RhymeBook book)
{
    return book == RhymeBook::Pingshuiyun ? QStringLiteral("平水韵") : QStringLiteral("中华新韵");
}

std::optional<RhymeBook> rhymeBookFromName(const QString& name)
{
    if (name == QStringLiteral("中华新韵"))
        return RhymeBook::ZhonghuaXinyun;
    if (name == QStringLiteral("平水韵"))
        return RhymeBook::Pingshuiyun;
    return std::nullopt;
}

const QStringList& RhymeGroupNames(RhymeBook book)
{
    static const QStringList xinyun = splitNames("麻波皆开微豪尤寒文唐庚齐支姑");
    static const QStringList pingshui = splitNames(
        "东冬江支缁微鱼虞齐佳灰真文元寒删先萧肴豪歌麻阳筐青蒸尤侵覃盐咸"
        "董肿讲纸尾语雨荠蟹贿轸吻阮旱潸铣小巧皓哿马养梗迥有寝感琰槛"
        "送宋绛置邃未御遇霁泰卦队震问愿翰谏霰啸效号个驾漾敬径宥沁勘艳陷"
        "屋沃觉质物月曷黠屑药陌锡职缉合叶洽");
    return book == RhymeBook::Pingshuiyun ? pingshui : xinyun;
}

char32_t groupNameForNumber(RhymeBook book, QStringView number)
{
    // Only the plain decimal form matches: "01", " 1" and "1.0" name no group.
    if (number.isEmpty() || number.size() > 3 || number.front() == u'0')
        return 0;
    int value = 0;
    for (const QChar c : number) {
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
    }
    const QStringList& names = RhymeGroupNames(book);
    if (value < 1 || value > names.size())
        return 0;
    return names[value - 1].at(0).unicode();
}

int groupNumberOf(RhymeBook book, const QString& name)
{
    return static_cast<int>(RhymeGroupNames(book).indexOf(name)) + 1;
}

}  // namespace quillora::analysis

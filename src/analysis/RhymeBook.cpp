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
    switch (book) {
    case RhymeBook::Pingshuiyun:
        return QStringLiteral("平水韵");
    case RhymeBook::Cilin:
        return QStringLiteral("词林正韵");
    case RhymeBook::Tongyun:
        return QStringLiteral("中华通韵");
    case RhymeBook::ZhonghuaXinyun:
        break;
    }
    return QStringLiteral("中华新韵");
}

std::optional<RhymeBook> rhymeBookFromName(const QString& name)
{
    if (name == QStringLiteral("中华新韵"))
        return RhymeBook::ZhonghuaXinyun;
    if (name == QStringLiteral("平水韵"))
        return RhymeBook::Pingshuiyun;
    if (name == QStringLiteral("词林正韵"))
        return RhymeBook::Cilin;
    if (name == QStringLiteral("中华通韵"))
        return RhymeBook::Tongyun;
    return std::nullopt;
}

RhymeBook nextRhymeBook(RhymeBook book)
{
    switch (book) {
    case RhymeBook::ZhonghuaXinyun:
        return RhymeBook::Pingshuiyun;
    case RhymeBook::Pingshuiyun:
        return RhymeBook::Cilin;
    case RhymeBook::Cilin:
        return RhymeBook::Tongyun;
    case RhymeBook::Tongyun:
        break;
    }
    return RhymeBook::ZhonghuaXinyun;
}

const QStringList& RhymeGroupNames(RhymeBook book)
{
    static const QStringList xinyun = splitNames("麻波皆开微豪尤寒文唐庚齐支姑");
    static const QStringList pingshui = splitNames("东冬江支缁微鱼虞齐佳灰真文元寒删先萧肴豪歌麻阳筐青蒸尤侵覃盐咸"
                                                   "董肿讲纸尾语雨荠蟹贿轸吻阮旱潸铣小巧皓哿马养梗迥有寝感琰槛"
                                                   "送宋绛置邃未御遇霁泰卦队震问愿翰谏霰啸效号个驾漾敬径宥沁勘艳陷"
                                                   "屋沃觉质物月曷黠屑药陌锡职缉合叶洽");
    static const QStringList cilin = {
        QStringLiteral("第一部"),   QStringLiteral("第二部"),   QStringLiteral("第三部"),   QStringLiteral("第四部"),
        QStringLiteral("第五部"),   QStringLiteral("第六部"),   QStringLiteral("第七部"),   QStringLiteral("第八部"),
        QStringLiteral("第九部"),   QStringLiteral("第十部"),   QStringLiteral("第十一部"), QStringLiteral("第十二部"),
        QStringLiteral("第十三部"), QStringLiteral("第十四部"), QStringLiteral("第十五部"), QStringLiteral("第十六部"),
        QStringLiteral("第十七部"), QStringLiteral("第十八部"), QStringLiteral("第十九部")};
    static const QStringList tongyun = splitNames("啊喔鹅衣乌迂哀欸熬欧安恩昂英雍儿");
    switch (book) {
    case RhymeBook::Pingshuiyun:
        return pingshui;
    case RhymeBook::Cilin:
        return cilin;
    case RhymeBook::Tongyun:
        return tongyun;
    case RhymeBook::ZhonghuaXinyun:
        break;
    }
    return xinyun;
}

int groupNumberForText(RhymeBook book, QStringView number)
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
    return value <= RhymeGroupNames(book).size() ? value : 0;
}

QString groupNameForNumber(RhymeBook book, QStringView number)
{
    const int value = groupNumberForText(book, number);
    return value == 0 ? QString() : RhymeGroupNames(book)[value - 1];
}

QString groupName(RhymeBook book, int number)
{
    const QStringList& names = RhymeGroupNames(book);
    return number > 0 && number <= names.size() ? names[number - 1] : kNotInBookName;
}

int groupNumberOf(RhymeBook book, const QString& name)
{
    return static_cast<int>(RhymeGroupNames(book).indexOf(name)) + 1;
}

}  // namespace quillora::analysis

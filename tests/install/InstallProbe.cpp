// Helps the install test: writes a one-work backup file, and counts the works
// of a title in a database, through the program's own code.
#include "store/CharacterStore.h"
#include "works/SjFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QStringLiteral("write-sj")) {
        quillora::works::GbkCodec codec;
        quillora::works::WorkRecord work;
        work.title = args[2];
        work.body = QStringLiteral("白日依山尽，|黄河入海流。|欲穷千里目，|更上一层楼。|");
        QFile file(args[1]);
        return file.open(QIODevice::WriteOnly) &&
                       file.write(quillora::works::encodeRecord(codec, work)) == quillora::works::kSjRecordSize
                   ? 0
                   : 1;
    }
    if (args.size() == 3 && args[0] == QStringLiteral("count-works")) {
        quillora::store::CharacterStore store(args[1], quillora::store::databasePassword());
        if (!store.connect() || !store.Open(QStringLiteral("select * from 作品 where 篇名 = ?"), args[2])) {
            std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
            return 1;
        }
        std::printf("%d\n", store.RecordCount());
        return 0;
    }
    std::fprintf(stderr, "usage: install_probe write-sj FILE TITLE | count-works DB TITLE\n");
    return 2;
}

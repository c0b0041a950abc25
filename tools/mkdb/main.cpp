// quillora-mkdb: makes the bundled database from the project's data folder,
// or brings an existing one up to date.
#include "DatabaseBuilder.h"
#include "store/CharacterStore.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool ifMissing = args.removeAll(QStringLiteral("--if-missing")) > 0;
    const bool upgrade = args.removeAll(QStringLiteral("--upgrade")) > 0;
    if (args.size() != 2 || (ifMissing && upgrade)) {
        std::fprintf(stderr, "usage: quillora-mkdb [--if-missing | --upgrade] DATA_DIR OUT_FILE\n");
        return 2;
    }
    const QString password = quillora::store::databasePassword();
    QString error;
    if (QFileInfo::exists(args[1]) && ifMissing) {
        std::printf("%s exists: kept as it is\n", qPrintable(args[1]));
        return 0;
    }
    if (QFileInfo::exists(args[1]) && upgrade) {
        QStringList added;
        if (!quillora::tools::upgradeDatabase(args[0], args[1], password, &added, &error)) {
            std::fprintf(stderr, "quillora-mkdb: %s\n", qPrintable(error));
            return 1;
        }
        if (added.isEmpty())
            std::printf("%s is up to date\n", qPrintable(args[1]));
        for (const QString& line : added)
            std::printf("%s: added %s\n", qPrintable(args[1]), qPrintable(line));
        return 0;
    }
    if (!quillora::tools::buildDatabase(args[0], args[1], password, &error)) {
        std::fprintf(stderr, "quillora-mkdb: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("wrote %s\n", qPrintable(args[1]));
    return 0;
}

// quillora-mkdb: makes the bundled database from the project's data folder.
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
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: quillora-mkdb [--if-missing] DATA_DIR OUT_FILE\n");
        return 2;
    }
    if (ifMissing && QFileInfo::exists(args[1])) {
        std::printf("%s exists: kept as it is\n", qPrintable(args[1]));
        return 0;
    }
    QString error;
    if (!quillora::tools::buildDatabase(args[0], args[1], quillora::store::databasePassword(), &error)) {
        std::fprintf(stderr, "quillora-mkdb: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("wrote %s\n", qPrintable(args[1]));
    return 0;
}

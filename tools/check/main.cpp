// quillora-check: judges a poem from a file or standard input, as the composing
// window's "判断" does.
#include "CheckTool.h"

#include "store/CharacterStore.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QFile in, out, err;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly);
    return quillora::tools::check::run(app.arguments().mid(1), in, out, err,
                                       quillora::store::defaultDatabasePath());
}

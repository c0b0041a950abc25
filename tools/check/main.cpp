// quillora-check: judges a poem from a file or standard input, as the composing
// window's "判断" does.
#include "CheckTool.h"

#include "store/DatabaseLocation.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QFile in, out, err;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly);
    // Reading only: the writer's copy when there is one, else the seed itself.
    const auto places = quillora::store::databasePlacesForThisRun(QString());
    return quillora::tools::check::run(app.arguments().mid(1), in, out, err,
                                       quillora::store::chooseDatabaseToRead(places).file);
}

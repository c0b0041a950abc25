// libFuzzer: any bytes judged as a poem by quillora-check, with the first byte
// choosing the book, the tune and the rules. The JSON answer must parse with
// every key; the text report must be UTF-8 with no control character but the
// line break.
#include "CheckTool.h"

#include "store/CharacterStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace quillora;

namespace {

// A small database: a few readings in every book, a ci tune and a regulated form.
QString database()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(QStringLiteral("fuzz.dll"));
        store::CharacterStore store(path, store::databasePassword());
        if (!store.create())
            std::abort();
        const char* readings[][3] = {{"春", "12", "0"}, {"风", "1", "0"},  {"东", "1", "0"}, {"冬", "2", "0"},
                                     {"雨", "38", "1"}, {"月", "97", "1"}, {"天", "17", "0"}, {"山", "16", "0"},
                                     {"水", "35", "1"}, {"花", "22", "0"}, {"中", "1", "0"}, {"行", "3", "2"}};
        for (const char* book : {"中华新韵", "平水韵", "词林正韵", "中华通韵"}) {
            for (const auto& r : readings)
                store.exec(QStringLiteral("INSERT INTO %1 (汉字, 韵调, 平仄) VALUES (?, ?, ?)").arg(QString::fromUtf8(book)),
                           {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
        }
        store.exec(QStringLiteral("INSERT INTO 常用词谱 (篇名, 格律, 正文) VALUES (?, ?, ?)"),
                   {QStringLiteral("小令"), QStringLiteral("○△-●○▲-⊙◎△-"), QStringLiteral("例-")});
        store.exec(QStringLiteral("INSERT INTO 常用词谱 (篇名, 格律, 正文) VALUES (?, ?, ?)"),
                   {QStringLiteral("五绝仄起首句不入韵"), QStringLiteral("⊙●○○●-○○●●△-◎○○●●-⊙●●○△-"), QString()});
        return path;
    }();
    return file;
}

QByteArray runCheck(const QStringList& arguments, const QByteArray& input, int* status)
{
    QBuffer in, out, err;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    *status = tools::check::run(arguments, in, out, err, database());
    return out.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    database();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    const QByteArray poem(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const char* books[] = {"中华新韵", "平水韵", "词林正韵", "中华通韵"};
    QStringList arguments = {QStringLiteral("--book"), QString::fromUtf8(books[choice & 3])};
    if (choice & 4)
        arguments << QStringLiteral("--tune") << ((choice & 8) ? QStringLiteral("auto") : QStringLiteral("小令"));
    if (choice & 16)
        arguments << QStringLiteral("--title") << QStringLiteral("题");
    if (choice & 32)
        arguments << QStringLiteral("--rules");

    int status = 0;
    const QByteArray json = runCheck(arguments + QStringList{QStringLiteral("--json")}, poem, &status);
    if (status == tools::check::kOk) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            std::abort();
        for (const char* key : {"tones", "marks", "feet", "feet_heading", "tone_legend", "mark_legend", "summary",
                                "panel"}) {
            if (!document.object().contains(QLatin1String(key)))
                std::abort();
        }
    } else if (status != tools::check::kBadArgument || !json.isEmpty()) {
        std::abort();
    }

    const QByteArray report = runCheck(arguments, poem, &status);
    if (QString::fromUtf8(report).toUtf8() != report)
        std::abort();
    for (const char c : report) {
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f)
            std::abort();
    }
    return 0;
}

// Quillora: finds the writer's database, opens it and shows the composing window.
#include "Windows.h"

#include "QuilloraVersion.h"
#include "SystemKeyStore.h"
#include "compose/Form1.h"
#include "shell/AppIcon.h"
#include "shell/Dialogs.h"
#include "shell/LetterKeyboard.h"
#include "shell/Navigator.h"
#include "store/CharacterStore.h"
#include "store/DatabaseKey.h"
#include "store/DatabaseLocation.h"
#include "works/WorksTransfer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTranslator>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void printOut(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
}

// Scripted runs (the start-up tests, --import) read the message instead of a dialog.
int failStart(const QString& message, bool interactive)
{
    if (interactive && !qEnvironmentVariableIsSet("QUILLORA_NONINTERACTIVE"))
        QMessageBox::critical(nullptr, QStringLiteral("Quillora"), message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

// A database the built-in key does not open may have a key of the writer's
// own: the keyring's, else the writer types it (only in a window, only
// when someone is there to answer).
bool openWithWritersKey(quillora::store::CharacterStore& store, const quillora::store::DatabaseKey& key,
                        quillora::store::KeyStore& keyring, bool interactive)
{
    if (key.source != quillora::store::KeySource::BuiltIn)
        return false;
    if (const std::optional<QString> kept = keyring.read(); kept && store.connectWith(*kept))
        return true;
    if (interactive && !qEnvironmentVariableIsSet("QUILLORA_NONINTERACTIVE")) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            bool ok = false;
            const QString typed = QInputDialog::getText(nullptr, QStringLiteral("Quillora"),
                                                        attempt == 0 ? QStringLiteral("数据库的密码：")
                                                                     : QStringLiteral("密码不对，请再输入一次："),
                                                        QLineEdit::Password, QString(), &ok);
            if (!ok)
                break;
            if (store.connectWith(typed))
                return true;
        }
    }
    store.connectWith(key.key);  // the start reports what the built-in key met
    return false;
}

// The options that answer on the terminal need no display.
bool wantsWindows(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option :
             {"--version", "-version", "--help", "-help", "-h", "--help-all", "--import", "-import"}) {
            if (std::strcmp(argv[i], option) == 0)
                return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    const bool windows = wantsWindows(argc, argv);
    std::unique_ptr<QCoreApplication> app =
        windows ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLORA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A writing aid for classical Chinese poetry: write a poem, pick a tune, and judge it."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Print the version and the database in use."));
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Use the database FILE."), QStringLiteral("FILE"));
    const QCommandLineOption import(QStringLiteral("import"),
                                    QStringLiteral("Add the works of a .sj backup FILE to the database, then quit."),
                                    QStringLiteral("FILE"));
    parser.addOptions({version, db, import});
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "quillora: %s\nTry 'quillora --help'.\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        printOut(parser.helpText());
        return 0;
    }

    const auto places = quillora::store::databasePlacesForThisRun(parser.value(db));
    const quillora::store::DatabaseChoice choice = quillora::store::chooseDatabase(places);
    if (parser.isSet(version)) {
        printOut(QStringLiteral("quillora %1\ndatabase: %2%3\n")
                     .arg(QStringLiteral(QUILLORA_VERSION), choice.file,
                          choice.writerCopy ? QStringLiteral(" (the writer's copy, made from %1)").arg(choice.seed)
                                            : QString()));
        return 0;
    }

    const quillora::store::DatabaseKey key = quillora::store::databaseKey();
    QString error;
    if (!quillora::store::prepareWriterCopy(choice, key.key, &error))
        return failStart(error, windows);
    quillora::store::CharacterStore store(choice.file, key.key);
    quillora::app::SystemKeyStore keyring;
    if (parser.isSet(import)) {
        if (!store.connect() && !openWithWritersKey(store, key, keyring, windows))
            return failStart(store.lastError(), windows);
        const auto result = quillora::works::importWorks(store, parser.value(import));
        printOut(quillora::works::importMessage(result) + u'\n');
        return result.status == quillora::works::ImportResult::Status::Done ? 0 : 1;
    }

    QApplication::setWindowIcon(quillora::shell::applicationIcon());
    // Qt's own boxes and file dialogs (是/否, 确定, 取消) speak Chinese like the rest.
    QTranslator qtChinese;
    if (qtChinese.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtChinese);
    // AuthorSearchMode and WorkSearchMode: the library's, switched off by either letter keyboard.
    quillora::shell::LibrarySearchModes searchModes;
    // Where the works window's file dialogs start: the folder last chosen in this run.
    quillora::works::CollectionFolders folders;
    quillora::shell::Dialogs dialogs;
    // The writer's choices kept between runs (the active rhyme book, where each window was left).
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillora"),
                       QStringLiteral("Quillora"));
    quillora::shell::Navigator navigator(&settings);
    quillora::app::registerWindows(navigator, store, dialogs, searchModes, folders);

    quillora::compose::Form1 form1(store, dialogs, navigator, &settings);
    form1.setKeyStore(&keyring, key.source);
    form1.show();

    // The window is up before the database is opened: the key is derived on
    // another thread, and a judgement asked for before then waits for the
    // connection. Once it is there (or failed), the window's thread hears of it.
    // A database that does not open closes the window and ends the program
    // with the engine's message, as a start without a window always did.
    int failed = 0;
    const auto connected = [&] {
        if (store.finishConnect() || openWithWritersKey(store, key, keyring, windows))
            return;
        form1.close();
        failed = failStart(store.lastError(), windows);
        QCoreApplication::exit(failed);
    };
    // The thread keeps its own copy of `connected`, which only runs from the event loop.
    store.startConnect(
        [app = app.get(), connected] { QMetaObject::invokeMethod(app, connected, Qt::QueuedConnection); });
    const int status = app->exec();
    return failed ? failed : status;
}

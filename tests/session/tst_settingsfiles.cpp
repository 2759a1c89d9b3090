#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "platform/qt/qtsettingsstore.h"
#include "platform/qt/sodiumprotection.h"
#include "session/frmchessclient.h"
#include "session/modchess.h"
#include "tests/support/fakes.h"

using namespace Qt::StringLiterals;

// The client started and closed over its real settings file and key file, each run in a
// process of its own: a run that a damaged file held up is ended after a while and fails its
// row, and the suite goes on.

namespace {

// One run in the child: show the main window, take in what it says once shown, set the handle
// and password when asked to, close it, and print what it said and read as JSON.
int runClientOnce()
{
    platform::QtSettingsStore settings;
    platform::SodiumProtection protection;
    fakes::Services fx;
    platform::Services services{settings,
                                protection,
                                fx.sound,
                                fx.dialogs,
                                fx.opener,
                                fx.services.makeSocket,
                                fx.services.makeRelay};
    modChess mod(services);
    QJsonObject out;
    {
        frmChessClient window(mod);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 2;
        QApplication::processEvents(); // what is said once the window shows
        out[u"handle"_s] = window.handle;
        out[u"password"_s] = window.storedPassword();
        if (qEnvironmentVariableIsSet("QUORV_SET_HANDLE")) {
            window.setStoredLogin(qEnvironmentVariable("QUORV_SET_HANDLE"),
                                  qEnvironmentVariable("QUORV_SET_PASSWORD"));
        }
        window.close();
        for (QWidget *w : mod.openWindows())
            delete w;
    }
    out[u"messages"_s] = QJsonArray::fromStringList(fx.dialogs.messages);
    QFile stdOut;
    if (!stdOut.open(stdout, QIODevice::WriteOnly))
        return 3;
    stdOut.write(QJsonDocument(out).toJson(QJsonDocument::Compact));
    return 0;
}

// The configuration folders and working folder of the runs.
struct Folders
{
    QTemporaryDir home; // XDG_CONFIG_HOME
    QTemporaryDir system; // XDG_CONFIG_DIRS
    QTemporaryDir work; // the current directory

    QString own() const { return home.filePath(u"Quorvalent/Quorvalent.ini"_s); }
    QString key() const { return home.filePath(u"Quorvalent/user.key"_s); }

    // Runs the client once, setting the handle and password before it closes when handle is
    // given. Empty when the run did not end by itself or failed.
    std::optional<QJsonObject> run(const QString &handle = {}, const QString &password = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QUORV_RUN_CLIENT"_s, u"1"_s);
        env.insert(u"XDG_CONFIG_HOME"_s, home.path());
        env.insert(u"XDG_CONFIG_DIRS"_s, system.path());
        if (!env.contains(u"XDG_RUNTIME_DIR"_s))
            env.insert(u"XDG_RUNTIME_DIR"_s, work.path()); // spares each run Qt's warning
        if (!handle.isEmpty()) {
            env.insert(u"QUORV_SET_HANDLE"_s, handle);
            env.insert(u"QUORV_SET_PASSWORD"_s, password);
        }
        QProcess child;
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(work.path());
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        // Far longer than a run takes, even on a loaded machine: only a run that hangs meets it.
        if (!child.waitForFinished(40000)) {
            child.kill();
            child.waitForFinished();
            qWarning("the client did not end by itself");
            return std::nullopt;
        }
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            return std::nullopt;
        return QJsonDocument::fromJson(child.readAllStandardOutput()).object();
    }

    QString stored(const QString &key) const
    {
        return QSettings(own(), QSettings::IniFormat).value(u"Client/"_s + key).toString();
    }
};

QStringList messagesOf(const QJsonObject &run)
{
    QStringList messages;
    for (const QJsonValue &m : run[u"messages"_s].toArray())
        messages << m.toString();
    return messages;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// What stands at path: "fifo", "folder", "file" with its bytes, or "none".
QByteArray whatIsAt(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return "none";
    if (info.isDir())
        return "folder";
    if (!info.isFile())
        return "fifo";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? "file " + file.readAll().toHex() : "unreadable";
}

} // namespace

class TestSettingsFiles : public QObject
{
    Q_OBJECT
private slots:
    void damagedKey_data();
    void damagedKey();
    void unusableSettingsFiles_data();
    void unusableSettingsFiles();
};

void TestSettingsFiles::damagedKey_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("said"); // how the notice begins, after the key file's path
    QTest::newRow("truncated") << u"truncate"_s << u"is damaged."_s;
    QTest::newRow("emptied") << u"empty"_s << u"is damaged."_s;
    QTest::newRow("a line end added by an editor") << u"append"_s << u"is damaged."_s;
    QTest::newRow("a FIFO in its place") << u"fifo"_s << u"is not a regular file."_s;
    QTest::newRow("a folder in its place") << u"folder"_s << u"is a folder."_s;
    QTest::newRow("removed") << u"remove"_s << QString();
    QTest::newRow("another key in its place") << u"other"_s << QString();
}

// The sealed password survives a start and a quit with the key unusable, the start says so
// once, and it opens again once the key file is back.
void TestSettingsFiles::damagedKey()
{
    QFETCH(QString, damage);
    QFETCH(QString, said);
    Folders f;
    const std::optional<QJsonObject> first = f.run(u"alice"_s, u"s3cret"_s);
    QVERIFY(first);
    QCOMPARE(messagesOf(*first), QStringList{});
    const QString sealed = f.stored(u"Password"_s);
    QVERIFY(sealed.startsWith(u"enc1:"_s));
    QFile keyFile(f.key());
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    const QByteArray key = keyFile.readAll();
    keyFile.close();
    QCOMPARE(key.size(), 32);

    QVERIFY(QFile::remove(f.key()));
    if (damage == u"truncate")
        QVERIFY(writeFile(f.key(), key.left(10)));
    else if (damage == u"empty")
        QVERIFY(writeFile(f.key(), {}));
    else if (damage == u"append")
        QVERIFY(writeFile(f.key(), key + '\n'));
    else if (damage == u"fifo")
        QVERIFY(makeFifo(f.key()));
    else if (damage == u"folder")
        QVERIFY(QDir().mkpath(f.key()));
    else if (damage == u"other")
        QVERIFY(writeFile(f.key(), QByteArray(32, 'k')));
    const QByteArray damaged = whatIsAt(f.key());

    const std::optional<QJsonObject> second = f.run();
    QVERIFY(second);
    QCOMPARE((*second)[u"password"_s].toString(), QString());
    const QStringList messages = messagesOf(*second);
    QCOMPARE(messages.size(), 1);
    if (said.isEmpty()) {
        QVERIFY2(
            messages.first().startsWith(
                u"The stored password cannot be used: it does not open with this user's key."_s),
            qPrintable(messages.first()));
    } else {
        QVERIFY2(messages.first().startsWith(u"The stored password cannot be used: the key file "_s
                                             + f.key() + u' ' + said),
                 qPrintable(messages.first()));
    }
    QCOMPARE(f.stored(u"Password"_s), sealed); // exactly as it was
    QCOMPARE(f.stored(u"Handle"_s), u"alice"_s);
    QCOMPARE(whatIsAt(f.key()), damaged); // nothing written over the key file, nor made anew

    // With the key restored the password opens again.
    if (damage == u"folder")
        QVERIFY(QDir(f.key()).removeRecursively());
    else if (damage != u"remove")
        QVERIFY(QFile::remove(f.key()));
    QVERIFY(writeFile(f.key(), key));
    const std::optional<QJsonObject> third = f.run();
    QVERIFY(third);
    QCOMPARE(messagesOf(*third), QStringList{});
    QCOMPARE((*third)[u"password"_s].toString(), u"s3cret"_s);
}

void TestSettingsFiles::unusableSettingsFiles_data()
{
    // Each row puts something odd at one path; the user's own file holds Handle=alice where it
    // can, and the organisation's file beside it Handle=carol where the row says.
    QTest::addColumn<QString>("where"); // under the user's (home) or the system folder
    QTest::addColumn<QString>("odd"); // "fifo", "folder" or "file"
    QTest::addColumn<bool>("orgFile");
    QTest::addColumn<QString>("said"); // the start of what is said; empty: nothing
    QTest::addColumn<QString>("handleRead");
    QTest::addColumn<bool>("saved"); // the handle set in the run reaches the user's file
    QTest::newRow("every file sound")
        << QString() << QString() << false << QString() << u"alice"_s << true;
    QTest::newRow("a FIFO at the lock file")
        << u"home:Quorvalent/Quorvalent.ini.lock"_s << u"fifo"_s << false
        << u"The settings lock file "_s << u"alice"_s << false;
    QTest::newRow("a folder at the lock file")
        << u"home:Quorvalent/Quorvalent.ini.lock"_s << u"folder"_s << false
        << u"The settings lock file "_s << u"alice"_s << false;
    QTest::newRow("a FIFO as the user's settings file, the organisation's still read")
        << u"home:Quorvalent/Quorvalent.ini"_s << u"fifo"_s << true << u"The settings file "_s
        << u"carol"_s << false;
    QTest::newRow("a plain file in place of the settings folder, the organisation's still read")
        << u"home:Quorvalent"_s << u"file"_s << true << QString() << u"carol"_s << false;
    QTest::newRow("a FIFO as the organisation's settings file")
        << u"home:Quorvalent.ini"_s << u"fifo"_s << false << u"The shared settings file "_s
        << u"alice"_s << true;
    QTest::newRow("a FIFO as the system-wide settings file")
        << u"system:Quorvalent/Quorvalent.ini"_s << u"fifo"_s << false
        << u"The shared settings file "_s << u"alice"_s << true;
    QTest::newRow("a FIFO as the system-wide organisation's file")
        << u"system:Quorvalent.ini"_s << u"fifo"_s << false << u"The shared settings file "_s
        << u"alice"_s << true;
}

// Each start says what it cannot use, reads what it can, and each quit ends without waiting on
// anything; nothing odd is written over.
void TestSettingsFiles::unusableSettingsFiles()
{
    QFETCH(QString, where);
    QFETCH(QString, odd);
    QFETCH(bool, orgFile);
    QFETCH(QString, said);
    QFETCH(QString, handleRead);
    QFETCH(bool, saved);
    Folders f;
    QVERIFY(QDir().mkpath(f.system.filePath(u"Quorvalent"_s)));
    QString oddPath;
    if (!where.isEmpty()) {
        const QString root = where.startsWith(u"home:") ? f.home.path() : f.system.path();
        oddPath = root + u'/' + where.section(u':', 1);
    }
    if (!oddPath.endsWith(u"/Quorvalent"_s)) {
        QVERIFY(QDir().mkpath(f.home.filePath(u"Quorvalent"_s)));
        if (oddPath != f.own())
            QVERIFY(writeFile(f.own(), "[Client]\nHandle=alice\n"));
    }
    if (orgFile)
        QVERIFY(writeFile(f.home.filePath(u"Quorvalent.ini"_s), "[Client]\nHandle=carol\n"));
    if (odd == u"fifo")
        QVERIFY(makeFifo(oddPath));
    else if (odd == u"folder")
        QVERIFY(QDir().mkpath(oddPath));
    else if (odd == u"file")
        QVERIFY(writeFile(oddPath, "mine"));
    const QByteArray before = oddPath.isEmpty() ? QByteArray() : whatIsAt(oddPath);
    if (said.isEmpty() && !oddPath.isEmpty())
        said = oddPath + u" is not a folder"_s;

    const std::optional<QJsonObject> run = f.run(u"bob"_s);
    QVERIFY(run);
    QCOMPARE((*run)[u"handle"_s].toString(), handleRead);
    const QStringList messages = messagesOf(*run);
    if (said.isEmpty()) {
        QCOMPARE(messages, QStringList{});
    } else {
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(said) && messages.first().contains(oddPath),
                 qPrintable(messages.first()));
    }
    if (!oddPath.isEmpty())
        QCOMPARE(whatIsAt(oddPath), before);
    if (QFileInfo(f.own()).isFile())
        QCOMPARE(f.stored(u"Handle"_s), saved ? u"bob"_s : u"alice"_s);
    else
        QVERIFY(!saved);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("QUORV_RUN_CLIENT"))
        return runClientOnce();
    TestSettingsFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsfiles.moc"

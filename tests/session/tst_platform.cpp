#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "platform/qt/qtsettingsstore.h"
#include "platform/qt/sodiumprotection.h"

using namespace Qt::StringLiterals;

// The real settings file and password protection, in a configuration folder of their own.
class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void settingsFileAndHandEditedComma();
    void protectionRoundTrip();
    void protectionFailures();
    void irregularFiles_data();
    void irregularFiles();

private:
    QTemporaryDir m_config;
    QTemporaryDir m_system; // the shared configuration folders, empty
    QTemporaryDir m_work;
};

void TestPlatform::initTestCase()
{
    QVERIFY(m_config.isValid() && m_system.isValid() && m_work.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", m_system.path().toLocal8Bit());
    QVERIFY(QDir::setCurrent(m_work.path()));
}

void TestPlatform::settingsRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("comma and blank") << u"seek 5 0, rated"_s;
    QTest::newRow("trailing blank") << u"Say "_s;
    QTest::newRow("leading blanks") << u"  tell 50 hi"_s;
    QTest::newRow("INI specials") << u"a;b#c=d \"q\" \\e"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("number text") << u"-1"_s;
}

void TestPlatform::settingsRoundTrip()
{
    QFETCH(QString, value);
    {
        platform::QtSettingsStore store;
        store.save(u"Client"_s, u"Tell_3"_s, value);
        store.flush();
    }
    platform::QtSettingsStore store;
    QVERIFY(store.contains(u"Client"_s, u"Tell_3"_s));
    QCOMPARE(store.get(u"Client"_s, u"Tell_3"_s, u"<absent>"_s), value);
    QCOMPARE(store.get(u"Client"_s, u"Nope"_s, u"<absent>"_s), u"<absent>"_s);
}

void TestPlatform::settingsFileAndHandEditedComma()
{
    const QString path = m_config.filePath(u"Quorvalent/Quorvalent.ini"_s);
    {
        platform::QtSettingsStore store;
        store.save(u"Board"_s, u"Left"_s, u"120"_s);
        store.flush();
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("[Board]"));
    QVERIFY(text.contains("Left=120"));
    file.close();
    // A value typed into the file by hand with an unquoted comma is still one text.
    QVERIFY(file.open(QIODevice::Append | QIODevice::Text));
    file.write("\n[Match]\nType=blitz, rated\n");
    file.close();
    platform::QtSettingsStore store;
    QCOMPARE(store.get(u"Match"_s, u"Type"_s, {}), u"blitz, rated"_s);
}

void TestPlatform::protectionRoundTrip()
{
    const QString keyFile = m_config.filePath(u"Quorvalent/user.key"_s);
    platform::SodiumProtection protection;
    const QString sealed = protection.protect(u"s3cret påss"_s);
    QVERIFY(platform::DataProtection::isMarked(sealed));
    QVERIFY(!sealed.contains(u"s3cret"_s));
    QVERIFY(protection.protect(u"s3cret påss"_s) != sealed); // a fresh nonce each time
    QCOMPARE(protection.unprotect(sealed).value_or(QString()), u"s3cret påss"_s);
    // The key lives in a file of its own that only the user can read.
    QVERIFY(QFile::exists(keyFile));
    QCOMPARE(QFile::permissions(keyFile)
                 & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                     | QFileDevice::WriteUser),
             QFileDevice::Permissions());
    // Another run with the same key file opens it.
    platform::SodiumProtection later;
    QCOMPARE(later.unprotect(sealed).value_or(QString()), u"s3cret påss"_s);
}

void TestPlatform::protectionFailures()
{
    QTemporaryDir other;
    platform::SodiumProtection mine(other.filePath(u"a.key"_s));
    platform::SodiumProtection theirs(other.filePath(u"b.key"_s));
    const QString sealed = mine.protect(u"pw"_s);
    QVERIFY(!theirs.unprotect(sealed)); // another key opens nothing
    QVERIFY(!mine.unprotect(u"enc1:@@@not base64"_s));
    QVERIFY(!mine.unprotect(u"enc1:"_s));
    QVERIFY(!mine.unprotect(u"plain"_s));
    QString damaged = sealed;
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == u'A' ? u'B' : u'A';
    QVERIFY(!mine.unprotect(damaged));
    QCOMPARE(mine.keyTrouble(), QString());
    // A damaged key file is left as it is, to be restored: nothing is sealed or opened with it,
    // and no fresh key is written over it.
    const QString damagedPath = other.filePath(u"c.key"_s);
    QFile key(damagedPath);
    QVERIFY(key.open(QIODevice::WriteOnly));
    key.write("short");
    key.close();
    platform::SodiumProtection damagedKey(damagedPath);
    QVERIFY(!damagedKey.unprotect(u"enc1:AAAA"_s));
    QCOMPARE(damagedKey.protect(u"pw"_s), QString());
    QCOMPARE(damagedKey.keyTrouble(), u"the key file "_s + damagedPath + u" is damaged"_s);
    QVERIFY(key.open(QIODevice::ReadOnly));
    QCOMPARE(key.readAll(), "short");
}

void TestPlatform::irregularFiles_data()
{
    QTest::addColumn<QString>("folder"); // made under a configuration folder of its own
    QTest::addColumn<QString>("file"); // made there as a plain file
    QTest::addColumn<bool>("settingsWritten");
    QTest::addColumn<QString>("keyTrouble");
    QTest::newRow("a folder as the settings file")
        << u"Quorvalent/Quorvalent.ini"_s << QString() << false << QString();
    QTest::newRow("a folder as the organisation's settings file")
        << u"Quorvalent.ini"_s << QString() << true << QString();
    QTest::newRow("a plain file as the settings folder")
        << QString() << u"Quorvalent"_s << false << QString(); // no key can be made there
    QTest::newRow("a folder as the key file")
        << u"Quorvalent/user.key"_s << QString() << true << u"is a folder"_s;
}

// A file that is not what it should be is not read or written over; what the run saves it
// still reads back. (FIFOs, which would block, are tried in a child process by
// tst_settingsfiles.)
void TestPlatform::irregularFiles()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(bool, settingsWritten);
    QFETCH(QString, keyTrouble);
    QTemporaryDir config;
    if (file.isEmpty())
        QVERIFY(QDir(config.path()).mkpath(u"Quorvalent"_s));
    const QString odd = config.filePath(folder.isEmpty() ? file : folder);
    if (!folder.isEmpty())
        QVERIFY(QDir().mkpath(odd));
    QFile plain(config.filePath(file));
    if (!file.isEmpty()) {
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("mine");
        plain.close();
    }
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", previous); });

    {
        platform::QtSettingsStore store;
        QCOMPARE(store.trouble().contains(odd), keyTrouble.isEmpty());
        QCOMPARE(store.get(u"Client"_s, u"Handle"_s, u"<absent>"_s), u"<absent>"_s);
        store.save(u"Client"_s, u"Handle"_s, u"alice"_s);
        store.flush();
        QCOMPARE(store.get(u"Client"_s, u"Handle"_s, {}), u"alice"_s);
        QVERIFY(store.contains(u"Client"_s, u"Handle"_s));
    }
    QCOMPARE(QFileInfo(config.filePath(u"Quorvalent/Quorvalent.ini"_s)).isFile(), settingsWritten);

    platform::SodiumProtection protection;
    const QString sealed = protection.protect(u"pw"_s);
    QCOMPARE(platform::DataProtection::isMarked(sealed), file.isEmpty() && keyTrouble.isEmpty());
    QVERIFY(protection.keyTrouble().endsWith(keyTrouble));
    QCOMPARE(protection.keyTrouble().isEmpty(), keyTrouble.isEmpty());

    // Still what it was: nothing replaced it.
    if (!folder.isEmpty())
        QVERIFY(QFileInfo(odd).isDir());
    if (!file.isEmpty()) {
        QVERIFY(plain.open(QIODevice::ReadOnly));
        QCOMPARE(plain.readAll(), "mine");
    }
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"

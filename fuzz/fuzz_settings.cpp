// The settings file as the client reads it: whatever the file holds, every value read back is
// one text. The client reads its settings with its application made, and so does this target: a
// stored "@Variant(...)" value may be of a type the GUI module reads (a cursor, a pixmap).

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "fuzz/fuzzinput.h"
#include "platform/qt/qtsettingsstore.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir home;
    static const bool ready = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_settings";
        static char *argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        return QDir(home.path()).mkpath(u"Quorvalent"_s);
    }();
    fuzz::check(ready);
    {
        QFile file(home.path() + u"/Quorvalent/Quorvalent.ini"_s);
        fuzz::check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    platform::QtSettingsStore store;
    QSettings raw(QSettings::IniFormat, QSettings::UserScope, u"Quorvalent"_s, u"Quorvalent"_s);
    for (const QString &group : raw.childGroups()) {
        raw.beginGroup(group);
        const QStringList keys = raw.childKeys();
        raw.endGroup();
        for (const QString &key : keys)
            store.get(group, key, QString());
    }
    return 0;
}

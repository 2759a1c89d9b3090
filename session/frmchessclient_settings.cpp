#include <QAction>
#include <QFile>
#include <QFileInfo>

#include "session/frmchessclient.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"

using textnum::leadingInt;
using textnum::twipsFromPixels;

namespace {

const QString kSection = QStringLiteral("Client");

QString boolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// A tick read back from its stored text; anything unreadable keeps the tick as it is.
bool tickFrom(const QString &text, bool current)
{
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value != 0 : current;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Settings

std::vector<frmChessClient::SettingKey> frmChessClient::clientKeys()
{
    SharedState &s = m_mod;
    std::vector<SettingKey> keys;
    auto text = [&](const QString &key, QString *holder, const QString &fallback = {},
                    bool inUse = true) {
        keys.push_back({key, [holder, fallback, inUse] { return inUse ? *holder : fallback; },
                        [holder] { return *holder; },
                        [holder](const QString &v) {
                            *holder = v;
                        }});
    };
    // A number with a fixed default (fallback) or the value in use.
    auto number = [&](const QString &key, int *holder, std::optional<int> fallback = {}) {
        keys.push_back({key,
                        [holder, fallback] { return QString::number(fallback.value_or(*holder)); },
                        [holder] { return QString::number(*holder); },
                        [holder](const QString &v) {
                            *holder = leadingInt(v);
                        }});
    };
    auto tick = [&](const QString &key, QAction *action) {
        keys.push_back({key, [action] { return boolText(action->isChecked()); },
                        [action] { return boolText(action->isChecked()); },
                        [action](const QString &v) {
                            action->setChecked(tickFrom(v, action->isChecked()));
                        }});
    };

    text(QStringLiteral("Registry_OK"), &s.gRegistryOK, QStringLiteral("No"), false);
    // The position is read into savedLeft and savedTop, and stored from where the window is.
    keys.push_back({QStringLiteral("Left"), [] { return QStringLiteral("0"); },
                    [this] { return QString::number(twipsFromPixels(x())); },
                    [this](const QString &v) {
                        savedLeft = leadingInt(v);
                    }});
    keys.push_back({QStringLiteral("Top"), [] { return QStringLiteral("0"); },
                    [this] { return QString::number(twipsFromPixels(y())); },
                    [this](const QString &v) {
                        savedTop = leadingInt(v);
                    }});
    keys.push_back({QStringLiteral("Width"), [this] { return QString::number(outerWidthTwips()); },
                    [this] { return QString::number(outerWidthTwips()); },
                    [this](const QString &v) {
                        savedWidth = leadingInt(v);
                    }});
    keys.push_back({QStringLiteral("Height"),
                    [this] { return QString::number(outerHeightTwips()); },
                    [this] { return QString::number(outerHeightTwips()); },
                    [this](const QString &v) {
                        savedHeight = leadingInt(v);
                    }});
    text(QStringLiteral("Handle"), &handle, QString(), false);
    keys.push_back({QStringLiteral("Password"), [] { return QString(); },
                    [this] { return protectedPassword(); },
                    [this](const QString &v) {
                        if (platform::DataProtection::isMarked(v))
                            password = m_platform.protection.unprotect(v).value_or(QString());
                        else
                            password = v; // written by an earlier version; protected at exit
                    }});
    for (size_t i = 0; i < s.gQuickCommands.size(); ++i)
        text(QStringLiteral("Tell_%1").arg(i), &s.gQuickCommands[i], QString(), false);
    tick(QStringLiteral("Seek_Graph"), mnuSeekGrf);
    tick(QStringLiteral("Auto_Connect"), mnuAutoCon);
    tick(QStringLiteral("Auto_Logon"), mnuAutoLogon);
    tick(QStringLiteral("Use_Timeseal"), mnuUseTS);
    number(QStringLiteral("Last_Server"), &lastServer);
    number(QStringLiteral("Color_Main"), &s.gColorMain, 0x80FF);
    number(QStringLiteral("Color_Background"), &s.gColorBackground, 0);
    number(QStringLiteral("Color_Bar_Backgnd"), &s.gColorBarBackgnd, 0xFFFFFF);
    number(QStringLiteral("Color_Tell"), &s.gColorTell, 0xFF);
    number(QStringLiteral("Color_Copy"), &s.gColorCopy, 0xE2C9A9);
    number(QStringLiteral("Color_Type"), &s.gColorType, 0);
    number(QStringLiteral("Color_Shout"), &s.gColorShout, 0xFFFFFF);
    number(QStringLiteral("Color_White"), &s.gColorWhite);
    number(QStringLiteral("Color_Black"), &s.gColorBlack);
    number(QStringLiteral("Color_Move"), &s.gColorMove);
    number(QStringLiteral("Color_PreMove"), &s.gColorPreMove);
    text(QStringLiteral("Main_Font"), &s.gMainFont);
    number(QStringLiteral("Sound_On"), &s.gSoundOn);
    number(QStringLiteral("Sound_Move"), &s.gSoundMove);
    number(QStringLiteral("Sound_Arrive"), &s.gSoundArrive);
    number(QStringLiteral("Sound_Start"), &s.gSoundStart);
    number(QStringLiteral("Sound_Tell"), &s.gSoundTell);
    text(QStringLiteral("IP"), &s.gIP);
    number(QStringLiteral("Port"), &s.gPort);
    number(QStringLiteral("PreMove_OK"), &s.gPreMoveOK);
    number(QStringLiteral("AutoQueen"), &s.gAutoQueen);
    number(QStringLiteral("Confirm_Resign"), &s.gConfirmResign);
    number(QStringLiteral("Chess_Set"), &s.gChessSet);
    number(QStringLiteral("Mouse_Slip"), &s.gMouseSlip);
    // Deliberately crossed: the seek-graph colour lives under "Drag_Mode" and drag and drop
    // under "Seek_Color"; stored files rely on it.
    number(QStringLiteral("Drag_Mode"), &s.gSeekColor, -1);
    number(QStringLiteral("Seek_Color"), &s.gDragMode);
    number(QStringLiteral("Seek_Off"), &s.gSeekOff);
    text(QStringLiteral("PGN_Path"), &s.gPGNPath);
    text(QStringLiteral("Game_Path"), &s.gGamePath);
    number(QStringLiteral("Warn_Time"), &s.gWarnTime, 10);
    tick(QStringLiteral("XP_Style"), mnuXP);
    return keys;
}

QString frmChessClient::protectedPassword() const
{
    if (password.isEmpty())
        return {};
    QString sealed = m_platform.protection.protect(password);
    if (!sealed.isEmpty())
        return sealed;
    // Protection failed: keep what is stored when it is protected, never write the clear text.
    const QString stored = m_platform.settings.get(kSection, QStringLiteral("Password"), {});
    return platform::DataProtection::isMarked(stored) ? stored : QString();
}

void frmChessClient::zGetReg()
{
    for (const SettingKey &k : clientKeys())
        k.assign(m_platform.settings.get(kSection, k.key, k.fallback()));
    emit m_mod.quickCommandsChanged(); // the buttons show the commands just read
}

void frmChessClient::zSaveReg()
{
    m_mod.gRegistryOK = QStringLiteral("Yes");
    for (const SettingKey &k : clientKeys())
        m_platform.settings.save(kSection, k.key, k.current());
    m_platform.settings.flush();
}

void frmChessClient::zDumpReg()
{
    const QString crlf = QStringLiteral("\r\n");
    QString dump = kSection + crlf;
    auto line = [&](const QString &key, const QString &value) {
        dump += key + QStringLiteral(":  ") + value + crlf;
    };
    for (const SettingKey &k : clientKeys()) {
        if (k.key == u"XP_Style")
            continue;
        if (k.key == u"Password") {
            const bool stored = !m_platform.settings.get(kSection, k.key, {}).isEmpty();
            line(k.key, stored ? QStringLiteral("********") : QString());
            continue;
        }
        line(k.key, m_platform.settings.get(kSection, k.key, k.fallback()));
    }
    const QStringList place{QStringLiteral("Left"), QStringLiteral("Top")};
    const QStringList frame =
        place + QStringList{QStringLiteral("Width"), QStringLiteral("Height")};
    const QList<QPair<QString, QStringList>> sections{
        {QStringLiteral("Options"), place},
        {QStringLiteral("Seek"), frame},
        {QStringLiteral("ICS_Vars"), place},
        {QStringLiteral("Help"), frame},
        {QStringLiteral("Notes"), place},
        {QStringLiteral("Match"),
         place
             + QStringList{QStringLiteral("Time"), QStringLiteral("Increment"),
                           QStringLiteral("Rated"), QStringLiteral("Server_Settings"),
                           QStringLiteral("Minimum"), QStringLiteral("Maximum"),
                           QStringLiteral("Color"), QStringLiteral("Type")}},
        {QStringLiteral("Chat"), frame}};
    for (const auto &[section, keys] : sections) {
        dump += section + crlf;
        for (const QString &key : keys) {
            QString absent;
            if (key == u"Left" || key == u"Top" || key == u"Color" || key == u"Type")
                absent = QStringLiteral("0");
            else if (key == u"Width")
                absent = QString::number(outerWidthTwips());
            else if (key == u"Height")
                absent = QString::number(outerHeightTwips());
            line(key, m_platform.settings.get(section, key, absent));
        }
    }
    QFile file(QStringLiteral("regdump.txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(dump.toUtf8());
    file.close();
    m_platform.opener.openFile(QFileInfo(file).absoluteFilePath());
}

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include "session/frmchessclient.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"

using namespace Qt::StringLiterals;

using textnum::leadingInt;
using textnum::twipsFromPixels;

namespace {

const QString kSection = u"Client"_s;

QString boolText(bool on)
{
    return on ? u"True"_s : u"False"_s;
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

    text(u"Registry_OK"_s, &s.gRegistryOK, u"No"_s, false);
    // The position is read into savedLeft and savedTop, and stored from where the window is.
    keys.push_back({u"Left"_s, [] { return u"0"_s; },
                    [this] { return QString::number(twipsFromPixels(x())); },
                    [this](const QString &v) {
                        savedLeft = leadingInt(v);
                    }});
    keys.push_back({u"Top"_s, [] { return u"0"_s; },
                    [this] { return QString::number(twipsFromPixels(y())); },
                    [this](const QString &v) {
                        savedTop = leadingInt(v);
                    }});
    keys.push_back({u"Width"_s, [this] { return QString::number(outerWidthTwips()); },
                    [this] { return QString::number(outerWidthTwips()); },
                    [this](const QString &v) {
                        savedWidth = leadingInt(v);
                    }});
    keys.push_back({u"Height"_s, [this] { return QString::number(outerHeightTwips()); },
                    [this] { return QString::number(outerHeightTwips()); },
                    [this](const QString &v) {
                        savedHeight = leadingInt(v);
                    }});
    text(u"Handle"_s, &handle, QString(), false);
    keys.push_back({u"Password"_s, [] { return QString(); }, [this] { return protectedPassword(); },
                    [this](const QString &v) {
                        if (platform::DataProtection::isMarked(v))
                            password = m_platform.protection.unprotect(v).value_or(QString());
                        else
                            password = v; // written by an earlier version; protected at exit
                    }});
    for (size_t i = 0; i < s.gQuickCommands.size(); ++i)
        text(u"Tell_%1"_s.arg(i), &s.gQuickCommands[i], QString(), false);
    tick(u"Seek_Graph"_s, mnuSeekGrf);
    tick(u"Auto_Connect"_s, mnuAutoCon);
    tick(u"Auto_Logon"_s, mnuAutoLogon);
    tick(u"Use_Timeseal"_s, mnuUseTS);
    number(u"Last_Server"_s, &lastServer);
    number(u"Color_Main"_s, &s.gColorMain, 0x80FF);
    number(u"Color_Background"_s, &s.gColorBackground, 0);
    number(u"Color_Bar_Backgnd"_s, &s.gColorBarBackgnd, 0xFFFFFF);
    number(u"Color_Tell"_s, &s.gColorTell, 0xFF);
    number(u"Color_Copy"_s, &s.gColorCopy, 0xE2C9A9);
    number(u"Color_Type"_s, &s.gColorType, 0);
    number(u"Color_Shout"_s, &s.gColorShout, 0xFFFFFF);
    number(u"Color_White"_s, &s.gColorWhite);
    number(u"Color_Black"_s, &s.gColorBlack);
    number(u"Color_Move"_s, &s.gColorMove);
    number(u"Color_PreMove"_s, &s.gColorPreMove);
    text(u"Main_Font"_s, &s.gMainFont);
    number(u"Sound_On"_s, &s.gSoundOn);
    number(u"Sound_Move"_s, &s.gSoundMove);
    number(u"Sound_Arrive"_s, &s.gSoundArrive);
    number(u"Sound_Start"_s, &s.gSoundStart);
    number(u"Sound_Tell"_s, &s.gSoundTell);
    text(u"IP"_s, &s.gIP);
    number(u"Port"_s, &s.gPort);
    number(u"PreMove_OK"_s, &s.gPreMoveOK);
    number(u"AutoQueen"_s, &s.gAutoQueen);
    number(u"Confirm_Resign"_s, &s.gConfirmResign);
    number(u"Chess_Set"_s, &s.gChessSet);
    number(u"Mouse_Slip"_s, &s.gMouseSlip);
    // Deliberately crossed: the seek-graph colour lives under "Drag_Mode" and drag and drop
    // under "Seek_Color"; stored files rely on it.
    number(u"Drag_Mode"_s, &s.gSeekColor, -1);
    number(u"Seek_Color"_s, &s.gDragMode);
    number(u"Seek_Off"_s, &s.gSeekOff);
    text(u"PGN_Path"_s, &s.gPGNPath);
    text(u"Game_Path"_s, &s.gGamePath);
    number(u"Warn_Time"_s, &s.gWarnTime, 10);
    tick(u"XP_Style"_s, mnuXP);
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
    const QString stored = m_platform.settings.get(kSection, u"Password"_s, {});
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
    m_mod.gRegistryOK = u"Yes"_s;
    for (const SettingKey &k : clientKeys())
        m_platform.settings.save(kSection, k.key, k.current());
    m_platform.settings.flush();
}

void frmChessClient::zDumpReg()
{
    const QString crlf = u"\r\n"_s;
    QString dump = kSection + crlf;
    auto line = [&](const QString &key, const QString &value) {
        dump += key + u":  "_s + value + crlf;
    };
    for (const SettingKey &k : clientKeys()) {
        if (k.key == u"XP_Style")
            continue;
        if (k.key == u"Password") {
            const bool stored = !m_platform.settings.get(kSection, k.key, {}).isEmpty();
            line(k.key, stored ? u"********"_s : QString());
            continue;
        }
        line(k.key, m_platform.settings.get(kSection, k.key, k.fallback()));
    }
    const QStringList place{u"Left"_s, u"Top"_s};
    const QStringList frame = place + QStringList{u"Width"_s, u"Height"_s};
    const QList<QPair<QString, QStringList>> sections{
        {u"Options"_s, place},
        {u"Seek"_s, frame},
        {u"ICS_Vars"_s, place},
        {u"Help"_s, frame},
        {u"Notes"_s, place},
        {u"Match"_s, place
                         + QStringList{u"Time"_s, u"Increment"_s, u"Rated"_s, u"Server_Settings"_s,
                                       u"Minimum"_s, u"Maximum"_s, u"Color"_s, u"Type"_s}},
        {u"Chat"_s, frame}};
    for (const auto &[section, keys] : sections) {
        dump += section + crlf;
        for (const QString &key : keys) {
            QString absent;
            if (key == u"Left" || key == u"Top" || key == u"Color" || key == u"Type")
                absent = u"0"_s;
            else if (key == u"Width")
                absent = QString::number(outerWidthTwips());
            else if (key == u"Height")
                absent = QString::number(outerHeightTwips());
            line(key, m_platform.settings.get(section, key, absent));
        }
    }
    QFile file(u"regdump.txt"_s);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(dump.toUtf8());
    file.close();
    m_platform.opener.openFile(QFileInfo(file).absoluteFilePath());
}

/*
 * Binds every key of the "Client" section to where its value lives through three closures per key:
 * what an absent key reads as, the value's text for storing, and how read text is assigned back.
 * The constructor fills the table once, and read, save and dump all walk it in that order. The
 * password goes through DataProtection on its way to and from the store. dump also lists the tool
 * windows' placements from other sections of the same store.
 */
#include "session/logic/clientkeys.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include "platform/dataprotection.h"
#include "platform/settingsstore.h"
#include "session/logic/textnum.h"

using namespace Qt::StringLiterals;

using textnum::leadingInt;

namespace {

QString boolText(bool on)
{
    return on ? u"True"_s : u"False"_s;
}

// A tick read back from its stored text; anything unreadable keeps the tick as it is.
bool tickFrom(const QString &text, bool current)
{
    // The words are matched ignoring case but not blanks; a number, blanks allowed, is true when
    // nonzero: " 1 " gives true, "yes" keeps the current tick.
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value != 0 : current;
}

} // namespace

ClientKeys::ClientKeys(SharedState &state, const Window &window,
                       platform::DataProtection &protection)
    : m_state(state)
    , m_window(window)
    , m_protection(protection)
{
    SharedState &s = m_state;
    const Window &w = m_window;
    // The lambdas share a copy of place, so each call asks where the window is at the moment the
    // closure runs.
    const std::function<QRect()> place = w.place;
    const auto left = [place] {
        return place().left();
    };
    const auto top = [place] {
        return place().top();
    };
    const auto width = [place] {
        return place().width();
    };
    const auto height = [place] {
        return place().height();
    };
    // Registry_OK reads as "No" when absent; save sets it to "Yes" first.
    addText(u"Registry_OK"_s, &s.gRegistryOK, u"No"_s, false);
    // An absent Left or Top reads as 0, an absent Width or Height as the window's size at the time
    // of reading.
    addPlace(u"Left"_s, w.savedLeft, left, [] { return 0; });
    addPlace(u"Top"_s, w.savedTop, top, [] { return 0; });
    addPlace(u"Width"_s, w.savedWidth, width, width);
    addPlace(u"Height"_s, w.savedHeight, height, height);
    // The handle and quick commands read as empty when absent; text keys added with the default
    // arguments keep their value in use.
    addText(u"Handle"_s, w.handle, QString(), false);
    addPassword();
    for (size_t i = 0; i < s.gQuickCommands.size(); ++i)
        addText(u"Tell_%1"_s.arg(i), &s.gQuickCommands[i], QString(), false);
    addTick(u"Seek_Graph"_s, w.seekGraph);
    addTick(u"Auto_Connect"_s, w.autoConnect);
    addTick(u"Auto_Logon"_s, w.autoLogon);
    addTick(u"Use_Timeseal"_s, w.useTimeSeal);
    addNumber(u"Last_Server"_s, w.lastServer);
    addNumber(u"Color_Main"_s, &s.gColorMain, 0x80FF);
    addNumber(u"Color_Background"_s, &s.gColorBackground, 0);
    addNumber(u"Color_Bar_Backgnd"_s, &s.gColorBarBackgnd, 0xFFFFFF);
    addNumber(u"Color_Tell"_s, &s.gColorTell, 0xFF);
    addNumber(u"Color_Copy"_s, &s.gColorCopy, 0xE2C9A9);
    addNumber(u"Color_Type"_s, &s.gColorType, 0);
    addNumber(u"Color_Shout"_s, &s.gColorShout, 0xFFFFFF);
    // Without a given fallback, an absent colour or setting keeps the value already in the shared
    // state.
    addNumber(u"Color_White"_s, &s.gColorWhite);
    addNumber(u"Color_Black"_s, &s.gColorBlack);
    addNumber(u"Color_Move"_s, &s.gColorMove);
    addNumber(u"Color_PreMove"_s, &s.gColorPreMove);
    addText(u"Main_Font"_s, &s.gMainFont);
    addNumber(u"Sound_On"_s, &s.gSoundOn);
    addNumber(u"Sound_Move"_s, &s.gSoundMove);
    addNumber(u"Sound_Arrive"_s, &s.gSoundArrive);
    addNumber(u"Sound_Start"_s, &s.gSoundStart);
    addNumber(u"Sound_Tell"_s, &s.gSoundTell);
    addText(u"IP"_s, &s.gIP);
    addNumber(u"Port"_s, &s.gPort);
    addNumber(u"PreMove_OK"_s, &s.gPreMoveOK);
    addNumber(u"AutoQueen"_s, &s.gAutoQueen);
    addNumber(u"Confirm_Resign"_s, &s.gConfirmResign);
    addNumber(u"Chess_Set"_s, &s.gChessSet);
    addNumber(u"Mouse_Slip"_s, &s.gMouseSlip);
    // Deliberately crossed: the seek-graph colour lives under "Drag_Mode" and drag and drop
    // under "Seek_Color"; stored files rely on it.
    addNumber(u"Drag_Mode"_s, &s.gSeekColor, -1);
    addNumber(u"Seek_Color"_s, &s.gDragMode);
    addNumber(u"Seek_Off"_s, &s.gSeekOff);
    addText(u"PGN_Path"_s, &s.gPGNPath);
    addText(u"Game_Path"_s, &s.gGamePath);
    addNumber(u"Warn_Time"_s, &s.gWarnTime, 10);
    addTick(u"XP_Style"_s, w.xpStyle);
}

// With fallbackInUse true an absent key reads as the holder's present text, with it false as
// fallback; the closures hold the raw pointer, so the holder must outlive the table.
void ClientKeys::addText(const QString &name, QString *holder, const QString &fallback,
                         bool fallbackInUse)
{
    m_keys.push_back(
        {name, [holder, fallback, fallbackInUse] { return fallbackInUse ? *holder : fallback; },
         [holder](const platform::SettingsStore &) { return *holder; },
         [holder](const QString &v) {
             *holder = v;
         }});
}

// The fallback is taken when the key is read, so a missing key with no fallback rewrites the
// holder with its own value; read text goes through leadingInt.
void ClientKeys::addNumber(const QString &name, int *holder, std::optional<int> fallback)
{
    m_keys.push_back(
        {name, [holder, fallback] { return QString::number(fallback.value_or(*holder)); },
         [holder](const platform::SettingsStore &) { return QString::number(*holder); },
         [holder](const QString &v) {
             *holder = leadingInt(v);
         }});
}

void ClientKeys::addTick(const QString &name, const Tick &tick)
{
    // An absent tick reads as its current state, so reading it changes nothing.
    m_keys.push_back({name, [tick] { return boolText(tick.get()); },
                      [tick](const platform::SettingsStore &) { return boolText(tick.get()); },
                      [tick](const QString &v) {
                          tick.set(tickFrom(v, tick.get()));
                      }});
}

void ClientKeys::addPlace(const QString &name, int *saved, const std::function<int()> &now,
                          const std::function<int()> &absent)
{
    // Reading fills saved, not the window; storing takes the window's present place from now, so a
    // move since reading is what gets saved.
    m_keys.push_back({name, [absent] { return QString::number(absent()); },
                      [now](const platform::SettingsStore &) { return QString::number(now()); },
                      [saved](const QString &v) {
                          *saved = leadingInt(v);
                      }});
}

void ClientKeys::addPassword()
{
    // The password is read only from the store: an absent key reads as empty, never as the
    // password in use.
    QString *password = m_window.password;
    m_keys.push_back(
        {u"Password"_s, [] { return QString(); },
         [this](const platform::SettingsStore &store) { return protectedPassword(store); },
         [this, password](const QString &v) {
             // A marked value that cannot be opened leaves the password empty and sets
             // passwordUnopened; an unmarked one is taken as it stands and leaves that flag alone.
             if (platform::DataProtection::isMarked(v)) {
                 const std::optional<QString> opened = m_protection.unprotect(v);
                 *password = opened.value_or(QString());
                 m_passwordUnopened = !opened;
             } else {
                 *password = v; // written by an earlier version; protected at the next save
             }
         }});
}

QString ClientKeys::protectedPassword(const platform::SettingsStore &store) const
{
    const QString &password = *m_window.password;
    const QString stored = store.get(section(), u"Password"_s, {});
    const bool storedSealed = platform::DataProtection::isMarked(stored);
    // Both branches fall back to the stored sealed value only as a last resort and otherwise write
    // empty, so clear text never reaches the store.
    if (password.isEmpty()) {
        // A sealed password this run could not open stays as it was: it opens again once its
        // key is back. One that opened and was cleared is gone.
        return storedSealed && !m_protection.unprotect(stored) ? stored : QString();
    }
    QString sealed = m_protection.protect(password);
    if (!sealed.isEmpty())
        return sealed;
    // Protection failed: keep what is stored when it is protected, never write the clear text.
    return storedSealed ? stored : QString();
}

void ClientKeys::read(const platform::SettingsStore &store)
{
    // The fallback closure runs at read time, so fallbacks that mirror a holder take the value it
    // has just then; keys are assigned in table order.
    for (const Key &k : m_keys)
        k.assign(store.get(section(), k.name, k.fallback()));
}

void ClientKeys::save(platform::SettingsStore &store)
{
    // Set before the loop so that the Registry_OK key, stored first, already writes "Yes".
    m_state.gRegistryOK = u"Yes"_s;
    for (const Key &k : m_keys)
        store.save(section(), k.name, k.current(store));
}

QString ClientKeys::dump(const platform::SettingsStore &store) const
{
    const QString crlf = u"\r\n"_s;
    QString text = section() + crlf;
    auto line = [&](const QString &key, const QString &value) {
        text += key + u":  "_s + value + crlf;
    };
    for (const Key &k : m_keys) {
        if (k.name == u"XP_Style")
            continue;
        if (k.name == u"Password") {
            // Only whether a password is stored shows, never its text, sealed or not.
            const bool stored = !store.get(section(), k.name, {}).isEmpty();
            line(k.name, stored ? u"********"_s : QString());
            continue;
        }
        line(k.name, store.get(section(), k.name, k.fallback()));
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
    const QRect now = m_window.place();
    for (const auto &[name, keys] : sections) {
        text += name + crlf;
        for (const QString &key : keys) {
            QString absent;
            // Placement keys of the tool sections read 0 for Left, Top, Color and Type, the main
            // window's present size for Width and Height, and empty for the rest.
            if (key == u"Left" || key == u"Top" || key == u"Color" || key == u"Type")
                absent = u"0"_s;
            else if (key == u"Width")
                absent = QString::number(now.width());
            else if (key == u"Height")
                absent = QString::number(now.height());
            line(key, store.get(name, key, absent));
        }
    }
    return text;
}

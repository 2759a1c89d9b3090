#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QRect>
#include <QString>

#include "session/logic/sharedstate.h"

namespace platform {
class DataProtection;
class SettingsStore;
} // namespace platform

// The settings of section "Client": each key bound to where its value lives, with the value an
// absent key reads as. The shared state's settings are bound directly, the main window's fields
// and menu ticks through Window, so the table needs no widgets.
class ClientKeys
{
public:
    static QString section() { return QStringLiteral("Client"); }

    // A menu tick, read and set.
    struct Tick
    {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };

    // What of the main window the section holds.
    struct Window
    {
        // Where the window is now in twips: left, top, outer width and height. Stored, and the
        // size is also what an absent "Width" or "Height" reads as.
        std::function<QRect()> place;
        // What reading gives for the place; the window is placed from them afterwards.
        int *savedLeft = nullptr;
        int *savedTop = nullptr;
        int *savedWidth = nullptr;
        int *savedHeight = nullptr;
        int *lastServer = nullptr;
        QString *handle = nullptr;
        QString *password = nullptr; // in the clear; stored protected
        Tick seekGraph;
        Tick autoConnect;
        Tick autoLogon;
        Tick useTimeSeal;
        Tick xpStyle;
    };

    ClientKeys(SharedState &state, const Window &window, platform::DataProtection &protection);
    // The keys refer to the table itself (the password's protection).
    ClientKeys(const ClientKeys &) = delete;
    ClientKeys &operator=(const ClientKeys &) = delete;

    // Reads every key; an absent one reads as its fallback.
    void read(const platform::SettingsStore &store);
    // The last read found a protected password that could not be opened: the password in use
    // is empty, and saving keeps the stored one as it is until another password is set.
    bool passwordUnopened() const { return m_passwordUnopened; }
    // Marks the settings as written ("Registry_OK" is "Yes") and stores every key in table
    // order. The password is stored protected, never in the clear.
    void save(platform::SettingsStore &store);
    // The stored settings as text, one "Key:  value" a line ending CR LF: this section and the
    // tool windows' placements, each headed by its name; absent keys show their fallbacks, a
    // stored password only as asterisks, and the XP tick not at all.
    QString dump(const platform::SettingsStore &store) const;

private:
    struct Key
    {
        QString name;
        std::function<QString()> fallback;
        // The holder's value as stored text; the store is what was stored before.
        std::function<QString(const platform::SettingsStore &)> current;
        std::function<void(const QString &)> assign;
    };

    void addText(const QString &name, QString *holder, const QString &fallback = {},
                 bool fallbackInUse = true);
    // A number whose absent key reads as fallback, or as the value in use when none is given.
    void addNumber(const QString &name, int *holder, std::optional<int> fallback = {});
    void addTick(const QString &name, const Tick &tick);
    // A window place read into saved, stored from where the window is (from its place).
    void addPlace(const QString &name, int *saved, const std::function<int()> &now,
                  const std::function<int()> &absent);
    void addPassword();
    QString protectedPassword(const platform::SettingsStore &store) const;

    SharedState &m_state;
    Window m_window;
    platform::DataProtection &m_protection;
    std::vector<Key> m_keys;
    bool m_passwordUnopened = false;
};

#pragma once

#include <functional>
#include <memory>

#include "platform/dataprotection.h"
#include "platform/dialogs.h"
#include "platform/opener.h"
#include "platform/relay.h"
#include "platform/settingsstore.h"
#include "platform/socket.h"
#include "platform/sound.h"

namespace platform {

// The outside services one run of the program uses. Sockets are made per main window.
struct Services
{
    SettingsStore &settings;
    DataProtection &protection;
    Sound &sound;
    Dialogs &dialogs;
    Opener &opener;
    std::function<std::unique_ptr<Socket>()> makeSocket;
    std::function<std::unique_ptr<Relay>()> makeRelay;
};

} // namespace platform

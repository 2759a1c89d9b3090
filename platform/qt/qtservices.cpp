/*
 * Builds one run's services: settings, protection, sound, dialogs and opener live in one heap-held
 * Parts, and Services gets references to them plus factories making a fresh socket or relay on
 * each call.
 */
#include "platform/qt/qtservices.h"

#include "platform/qt/qtdialogs.h"
#include "platform/qt/qtopener.h"
#include "platform/qt/qtrelay.h"
#include "platform/qt/qtsettingsstore.h"
#include "platform/qt/qtsocket.h"
#include "platform/qt/qtsound.h"
#include "platform/qt/sodiumprotection.h"

namespace platform {

struct QtServices::Parts
{
    QtSettingsStore settings;
    SodiumProtection protection;
    QtSound sound;
    QtDialogs dialogs;
    QtOpener opener;
    // Declared after the members it refers to, so they are built before it and destroyed after it.
    Services services{settings,
                      protection,
                      sound,
                      dialogs,
                      opener,
                      [] { return std::make_unique<QtSocket>(); },
                      [] {
                          return std::make_unique<QtRelay>();
                      }};
};

QtServices::QtServices()
    : m_parts(std::make_unique<Parts>())
{ }

QtServices::~QtServices() = default;

Services &QtServices::services()
{
    return m_parts->services;
}

} // namespace platform

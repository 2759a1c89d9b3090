/*
 * The Opener that passes files to Qt's desktop services.
 */
#pragma once

#include "platform/opener.h"

namespace platform {

class QtOpener : public Opener
{
public:
    bool openFile(const QString &path) override;
};

} // namespace platform

#pragma once

#include <QString>

namespace platform {

// Shows a file in the desktop's viewer for its kind (text editor, help viewer).
class Opener
{
public:
    virtual ~Opener() = default;
    // Returns at once; false when no viewer could be started.
    virtual bool openFile(const QString &path) = 0;
};

} // namespace platform

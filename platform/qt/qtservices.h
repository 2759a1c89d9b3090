#pragma once

#include <memory>

#include "platform/services.h"

namespace platform {

// The real services of one run of the program.
class QtServices
{
public:
    QtServices();
    ~QtServices();
    Services &services();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace platform

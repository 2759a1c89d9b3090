#pragma once

#include <memory>

// One T for all that hold it: made when the first asks, gone with the last holder, so that
// nothing of it outlives the widgets that use it.
template<typename T>
std::shared_ptr<T> sharedWhileHeld()
{
    static std::weak_ptr<T> store;
    std::shared_ptr<T> held = store.lock();
    if (!held) {
        held = std::make_shared<T>();
        store = held;
    }
    return held;
}

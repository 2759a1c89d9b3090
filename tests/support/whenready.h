#pragma once

#include <functional>
#include <utility>

#include <QObject>
#include <QTimer>

// Runs an action once, at the first turn of the event loop at which ready() holds. A test's
// action that must come while the program waits (in an event loop of its own) comes at the step
// it is meant for, not after a fixed time that a busy machine may overrun.
class WhenReady : public QObject
{
public:
    WhenReady(std::function<bool()> ready, std::function<void()> action)
        : m_ready(std::move(ready))
        , m_action(std::move(action))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (!m_ready())
                return;
            m_timer.stop();
            m_action();
        });
        m_timer.start(0);
    }

    bool done() const { return !m_timer.isActive(); }

private:
    std::function<bool()> m_ready;
    std::function<void()> m_action;
    QTimer m_timer;
};

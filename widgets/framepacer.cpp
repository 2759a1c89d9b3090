/*
 * Paces repaints of top-level windows to one per frame. The event filter lets the first
 * UpdateRequest of a frame through and holds the later ones, arming the single-shot timer for the
 * frame's end. releaseHeld, run by the timer or called directly, starts the next frame and sends
 * each held window its UpdateRequest itself, with m_releasing set so the filter passes those
 * requests.
 */
#include "widgets/framepacer.h"

#include <algorithm>
#include <cmath>

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

int screenFrameMs()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double rate = screen ? screen->refreshRate() : 0;
    // A 60 Hz screen gives floor(1000 / 60) = 16 ms, and never less than 1; no screen, or a rate
    // under 1, gives 16.
    return rate >= 1 ? std::max(1, int(std::floor(1000 / rate))) : 16;
}

FramePacer::FramePacer(QObject *parent)
    : QObject(parent)
    , m_frameMs(screenFrameMs())
{
    now = [clock = std::make_shared<QElapsedTimer>()] {
        if (!clock->isValid())
            clock->start();
        return clock->elapsed();
    };
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FramePacer::releaseHeld);
}

void FramePacer::setFrameMs(int ms)
{
    m_frameMs = std::max(ms, 0);
}

void FramePacer::releaseHeld()
{
    m_timer.stop();
    m_frameStart = now();
    // With nothing held, the frame stays closed, so the next repaint goes through at once.
    m_frameOpen = !m_held.isEmpty();
    const QList<QPointer<QWidget>> held = std::exchange(m_held, {});
    m_releasing = true;
    for (const QPointer<QWidget> &window : held) {
        if (window) {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(window, &request);
        }
    }
    m_releasing = false;
}

bool FramePacer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::UpdateRequest || m_releasing || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    if (!window->isWindow())
        return false;
    const qint64 t = now();
    if (!m_frameOpen || t - m_frameStart >= m_frameMs) {
        if (m_held.isEmpty()) {
            // The first repaint of a frame goes through at once.
            m_frameStart = t;
            m_frameOpen = true;
            return false;
        }
    }
    // Qt asks once and waits for the repaint, so a window is held at most once.
    if (!m_held.contains(window))
        m_held.append(window);
    if (!m_timer.isActive())
        m_timer.start(int(std::clamp<qint64>(m_frameStart + m_frameMs - t, 0, m_frameMs)));
    return true;
}

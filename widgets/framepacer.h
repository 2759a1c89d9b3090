#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// Milliseconds of one frame of the primary screen (16 when it names no refresh rate).
int screenFrameMs();

// Holds the repaints of the top-level windows to at most one per screen frame.
//
// Qt repaints a window at the next turn of the event loop after anything in it changed. Server
// text arrives a few lines at a time, so that would be one repaint of the console, its scroll
// bar, the boards, clocks and move lists per arrival, many more than the screen can show.
// Installed as an event filter on the application, the pacer lets a window's repaint through
// at once when none has been let through during the current frame, and holds it otherwise; at
// the end of the frame every held window is repainted together, with all that changed in it
// meanwhile. Its timer runs only while a repaint is held. It relies on Qt asking for a
// window's repaint with one posted UpdateRequest event to the window. With QUORV_PLAIN_QT set,
// the program does not install it.
class FramePacer : public QObject
{
public:
    // The frame length is that of the primary screen (60 frames a second when it names none).
    explicit FramePacer(QObject *parent = nullptr);

    int frameMs() const { return m_frameMs; }
    void setFrameMs(int ms);
    // Windows whose repaint waits for the end of the frame.
    qsizetype held() const { return m_held.size(); }
    // Repaints the held windows now and starts a new frame.
    void releaseHeld();

    // Milliseconds of a monotonic clock (replaceable in tests).
    std::function<qint64()> now;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_frameMs;
    qint64 m_frameStart = 0;
    bool m_frameOpen = false; // a repaint went through in the frame that began at m_frameStart
    bool m_releasing = false;
    QList<QPointer<QWidget>> m_held;
    QTimer m_timer;
};

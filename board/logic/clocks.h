#pragma once

#include <array>
#include <optional>

#include <QString>

#include "session/logic/records.h"

// The two clock labels of a board and their countdown between positions. Label 0 is White's,
// 1 Black's. A label shows zTimeFix of its clock and one blank.
class BoardClocks
{
public:
    // Label backgrounds: the side to move's is white, turning to the warning colour and back
    // each second while its time is low; the other side's has the button face of the system.
    enum class Shade
    {
        White,
        Warning,
        ButtonFace
    };
    // The colour values as stored, blue-green-red; the button face is a system colour.
    static constexpr quint32 kWhiteBgr = 0xFFFFFF;
    static constexpr quint32 kWarningBgr = 0x7F7FFF;
    static constexpr quint32 kButtonFaceBgr = 0x8000000F;
    static quint32 bgr(Shade shade);

    struct Label
    {
        QString text = QStringLiteral("00:00 "); // until the first position
        Shade shade = Shade::ButtonFace;
    };

    // "m:ss": minutes without leading zeros, seconds in two digits, "-" before a negative time.
    static QString zTimeFix(int tm);

    const Label &label(int side) const { return m_labels[side == 0 ? 0 : 1]; }

    // A position from the server: both labels show its clocks, the side to move's on white.
    void showPosition(const Style12Rec &rec);

    // One look at the clock, in whole seconds of the pacing clock. When the second differs
    // from the last one counted, the clock of the side to move in rec loses a second and its
    // label shows it; below warnTime seconds the label changes between white and the warning
    // colour. Returns the label that changed (0 or 1), or -1 for a look within the same second.
    // The very first look counts at once; the count goes on below zero. Nothing counts while
    // rec says the server's clock stands (ClockRunning 0).
    int tick(qint64 second, Style12Rec &rec, int warnTime);

    // The countdown's pace in time: looks come only when what a label shows can change, on a
    // monotonic clock in milliseconds (never the time of day, which jumps). The looks fall where
    // a timer looking every kLookMs in step with the seconds would see a change: at the change
    // of second itself, and, for a game just begun, at the first such step after its start
    // (the server's times show for a moment before the first second is counted).
    static constexpr int kLookMs = 100;
    // The whole second a moment of the pacing clock falls in.
    static qint64 secondOf(qint64 ms);

    // A played or observed game began on the board at nowMs: its clocks count while the server
    // lets them run. stop(): the game ended or is examined; nothing counts until the next start.
    void start(qint64 nowMs);
    void stop();
    // A position was shown at nowMs (after showPosition). A clock that stood and now runs counts
    // from the next change of second, as if the board had gone on looking while it stood (a
    // game's first look still to come is kept).
    void follow(const Style12Rec &rec, qint64 nowMs);
    // Whether a clock of the board counts now, and so wants looks.
    bool counting() const { return m_running; }
    // When the next look is due (pacing clock ms): the moment the shown text or shade of the
    // running clock can next change. None while no clock runs, or when counting can no longer
    // change anything.
    std::optional<qint64> nextLook(const Style12Rec &rec, int warnTime) const;
    // The look due at nextLook, made at nowMs: tick with the second of nowMs.
    int look(qint64 nowMs, Style12Rec &rec, int warnTime);

private:
    std::array<Label, 2> m_labels;
    std::optional<qint64> m_lastSecond;
    bool m_live = false; // a played or observed game is on the board
    bool m_running = false; // ... and the server lets its clock run
    std::optional<qint64> m_firstLook; // the first look of a game just begun
};

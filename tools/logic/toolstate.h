#pragma once

#include <QObject>

// What a single-instance tool window keeps between openings: its fields and the last listing
// it was sent. The session owns one per kind of window (ToolStates); the window itself is
// created afresh on each opening, reads its state when it loads and connects to `changed`.
//
// A listing that ends while the window is closed still updates the state, so the window shows
// it when it opens next; the state never creates a window.
class ToolState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // New data arrived (a listing ended, a header named the player...): an open window redraws.
    void changed();
};

#pragma once

#include <QLabel>
#include <QWidget>

class modChess;

// A tool window that is not written yet: a titled frame with a note, registered like any window.
class PlaceholderWindow : public QWidget
{
    Q_OBJECT
public:
    PlaceholderWindow(modChess &mod, const QString &caption, const QString &name);

protected:
    // A window that has closed drops out of the registry at once.
    void closeEvent(QCloseEvent *event) override;

    // The note in the given colours (blue-green-red) and the shared font.
    void styleNote(int backgroundBgr, int textBgr);

    modChess &m_mod;
    QLabel *m_note;
};

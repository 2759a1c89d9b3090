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

    modChess &m_mod;
    QLabel *m_note;
};

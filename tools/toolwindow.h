#pragma once

#include <initializer_list>
#include <type_traits>
#include <utility>

#include <QPushButton>
#include <QString>
#include <QStringView>
#include <QTimer>
#include <QWidget>

#include "tools/logic/placement.h"
#include "widgets/windowframe.h"

class modChess;

// The base of every tool window.
//
// A tool window registers with the session when it is made and drops out when it closes (it is
// deleted on close), so the session finds it by class: modChess::showTool<T>() creates it on
// first show or brings the open one forward, firstWindow<T>() finds it, nullptr when closed.
// What must outlive the window lives in its state object in modChess::toolStates(); the window
// reads it when it loads and connects to its `changed` signal.
//
// Placement: call usePlacement(section, defFile, keys) from the constructor; the window is
// placed from its settings section (or the old ".def" file while the settings were never
// written) and saves Left, Top (Width, Height) when it closes.
//
// Requests: modChess::zRequestListing(kind, command) waits for a free reply slot, marks the
// reply as awaited and sends; false when nothing went out. Command sequences go through
// modChess::pacedSender(), which outlives the window.
class ToolWindow : public QWidget
{
    Q_OBJECT
public:
    ToolWindow(modChess &mod, const QString &name);

    // The window's outer size in twips as its settings keep it.
    int outerWidthTwips() const;
    int outerHeightTwips() const;
    // Client size from an outer size in twips.
    void resizeOuterTwips(int width, int height);

    // The allowance for borders and caption around the client area: the borders as every
    // window has them, the caption without a menu bar.
    static constexpr int kFrameWidthTwips = windowframe::kFrameWidthTwips;
    static constexpr int kFrameHeightTwips = windowframe::kFrameHeightNoMenuTwips;

protected:
    // Gives each control the object name that code and tests find it by.
    static void nameControls(std::initializer_list<std::pair<QObject *, QStringView>> controls);
    // Names a timer that fires once, intervalMs after each start, calls slot when it fires,
    // and starts it.
    template<typename Window>
    void startOneShot(QTimer *timer, const QString &name, int intervalMs, void (Window::*slot)())
    {
        static_assert(std::is_base_of_v<ToolWindow, Window>);
        setUpOneShot(timer, name, intervalMs);
        connect(timer, &QTimer::timeout, static_cast<Window *>(this), slot);
        timer->start();
    }
    // Names the buttons of a form over the server's values: ok sends the changes (send), cancel
    // closes the window, current shows the server's values again (reshow).
    template<typename Form>
    void setUpFormButtons(QPushButton *ok, void (Form::*send)(), QPushButton *cancel,
                          QPushButton *current, void (Form::*reshow)())
    {
        static_assert(std::is_base_of_v<ToolWindow, Form>);
        nameControls({{ok, u"cmdOK"}, {cancel, u"cmdCancel"}, {current, u"cmdCurrent"}});
        auto *form = static_cast<Form *>(this);
        connect(ok, &QPushButton::clicked, form, send);
        connect(cancel, &QPushButton::clicked, this, &QWidget::close);
        connect(current, &QPushButton::clicked, form, reshow);
    }
    // The designed client size in twips, or larger where the layout needs more room.
    void resizeAtLeastTwips(int width, int height);
    // Reads the placement and puts the window there.
    void usePlacement(const QString &section, const QString &defFile, placement::Keys keys);
    // Writes the window's current placement to its section.
    void savePlacement();
    // The shared look of a log and its input line: the log on the console background in
    // textBgr, the input line in the typing colours, both in the console font.
    void styleLogAndInput(QWidget *log, int textBgr, QWidget *input);

    // Saves the placement (when the window keeps one) and drops out of the registry.
    void closeEvent(QCloseEvent *event) override;

    modChess &m_mod;

private:
    static void setUpOneShot(QTimer *timer, const QString &name, int intervalMs);

    QString m_section;
    placement::Keys m_keys = placement::Keys::Position;
};

/*
 * Base of the tool windows. Each window registers with modChess when made, deletes itself on close
 * and is dropped from the session then. Sizes are kept as outer twips, converted from client
 * pixels with the frame constants. The placement is loaded, fitted and saved through the placement
 * functions under the section that usePlacement records.
 */
#include "tools/toolwindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "widgets/bgrcolor.h"
#include "widgets/commandline.h"
#include "widgets/windowframe.h"

using textnum::pixelsFromTwips;
using textnum::twipsFromPixels;

ToolWindow::ToolWindow(modChess &mod, const QString &name)
    : QWidget(nullptr)
    , m_mod(mod)
{
    setObjectName(name);
    // Deleted on close, so each opening builds a fresh window.
    setAttribute(Qt::WA_DeleteOnClose);
    mod.registerWindow(this);
}

int ToolWindow::outerWidthTwips() const
{
    // Outer size is the client size in twips plus the frame.
    return twipsFromPixels(width()) + kFrameWidthTwips;
}

int ToolWindow::outerHeightTwips() const
{
    return twipsFromPixels(height()) + kFrameHeightTwips;
}

void ToolWindow::resizeOuterTwips(int outerWidth, int outerHeight)
{
    // A size too small for any layout (a damaged value) is not taken.
    constexpr int kMinTwips = 1500;
    // For example a stored outer width of 1000 is raised to 1500 before the frame is taken off.
    resize(pixelsFromTwips(std::max(outerWidth, kMinTwips) - kFrameWidthTwips),
           pixelsFromTwips(std::max(outerHeight, kMinTwips) - kFrameHeightTwips));
}

void ToolWindow::resizeAtLeastTwips(int width, int height)
{
    // The layout's size hint stays the floor, so the window never becomes smaller than its
    // contents need.
    resize(sizeHint().expandedTo(QSize(pixelsFromTwips(width), pixelsFromTwips(height))));
}

void ToolWindow::nameControls(std::initializer_list<std::pair<QObject *, QStringView>> controls)
{
    for (const auto &[control, name] : controls)
        control->setObjectName(name.toString());
}

void ToolWindow::setUpOneShot(QTimer *timer, const QString &name, int intervalMs)
{
    timer->setObjectName(name);
    timer->setSingleShot(true);
    timer->setInterval(intervalMs);
}

void ToolWindow::usePlacement(const QString &section, const QString &defFile, placement::Keys keys)
{
    m_section = section;
    m_keys = keys;
    // The current size is the start value, so missing size keys keep it; the position starts at
    // (0, 0).
    const placement::Stored current{0, 0, outerWidthTwips(), outerHeightTwips()};
    const placement::Stored stored = placement::load(
        m_mod.platform().settings, m_mod.gRegistryOK == u"Yes", section, defFile, keys, current);
    const QScreen *screenNow = screen() ? screen() : QGuiApplication::primaryScreen();
    // Falls back to a 1024 by 768 area when no screen is known.
    const QRect area = screenNow ? screenNow->geometry() : QRect(0, 0, 1024, 768);
    const placement::Placed placed =
        placement::fit(stored, keys, twipsFromPixels(area.width()), twipsFromPixels(area.height()));
    QSize size; // none: the current size stays
    if (placed.width && placed.height) {
        const int width = windowframe::clientPixels(*placed.width, kFrameWidthTwips);
        const int height = windowframe::clientPixels(*placed.height, kFrameHeightTwips);
        // A client size of 0 or less leaves size empty, so onScreen keeps the current size.
        if (width > 0 && height > 0)
            size = QSize(width, height);
    }
    // Whatever the settings hold, the window fits the screen.
    const QRect onScreen =
        placement::onScreen(QPoint(pixelsFromTwips(placed.left), pixelsFromTwips(placed.top)), size,
                            this->size(), screenNow ? screenNow->availableGeometry() : area);
    move(onScreen.topLeft());
    resize(onScreen.size());
}

void ToolWindow::savePlacement()
{
    // An empty section means usePlacement never ran, so nothing is written.
    if (m_section.isEmpty())
        return;
    placement::save(
        m_mod.platform().settings, m_section, m_keys,
        {twipsFromPixels(x()), twipsFromPixels(y()), outerWidthTwips(), outerHeightTwips()});
}

void ToolWindow::closeEvent(QCloseEvent *event)
{
    // Restored first so the geometry saved is that of the normal window.
    if (isMinimized())
        showNormal();
    savePlacement();
    event->accept();
    m_mod.dropWindow(this);
}

void ToolWindow::styleLogAndInput(QWidget *log, int textBgr, QWidget *input)
{
    QPalette logColours = log->palette();
    // The log takes the console background and the given text colour; the input takes the bar
    // colours; both get the same console font.
    logColours.setColor(QPalette::Base, colorOf(m_mod.gColorBackground));
    logColours.setColor(QPalette::Text, colorOf(textBgr));
    log->setPalette(logColours);
    QPalette inputColours = input->palette();
    inputColours.setColor(QPalette::Base, colorOf(m_mod.gColorBarBackgnd));
    inputColours.setColor(QPalette::Text, colorOf(m_mod.gColorType));
    input->setPalette(inputColours);
    const QFont font = CommandLine::consoleFont(m_mod.gMainFont);
    log->setFont(font);
    input->setFont(font);
}

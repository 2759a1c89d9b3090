#include "platform/qt/qtdialogs.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "widgets/captionfit.h"

using namespace Qt::StringLiterals;

namespace platform {

// While a dialog runs its event loop, a window closed in that loop (its Cancel pressed through
// the accessibility interface, a timer's close) would be deleted there: under the handler that
// opened the dialog and still runs inside that window, and with it the dialog it owns. So the
// deletion is held. The windows open when a dialog starts are watched; their deferred deletes
// (QWidget::close posts one through deleteLater on a window with Qt::WA_DeleteOnClose) are taken
// out of the loop by an application event filter and posted again once the outermost dialog
// has returned, so that each window is deleted after the handler has finished.
class QtDialogs::DeleteHold : public QObject
{
public:
    void enter()
    {
        if (m_depth++ == 0)
            QCoreApplication::instance()->installEventFilter(this);
        // Windows opened while an outer dialog ran are watched from an inner one on.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (!isWatched(window))
                m_watched.append(window);
        }
    }
    void leave()
    {
        if (--m_depth > 0)
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        m_watched.clear();
        const QList<QPointer<QObject>> held = std::exchange(m_held, {});
        for (const QPointer<QObject> &window : held) {
            if (window)
                window->deleteLater();
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::DeferredDelete || !isWatched(watched))
            return false;
        m_held.append(watched);
        return true;
    }

private:
    bool isWatched(const QObject *object) const
    {
        return std::any_of(m_watched.cbegin(), m_watched.cend(),
                           [object](const QPointer<QWidget> &window) { return window == object; });
    }

    int m_depth = 0;
    QList<QPointer<QWidget>> m_watched;
    QList<QPointer<QObject>> m_held;
};

namespace {

QWidget *owner()
{
    return QApplication::activeWindow();
}

QString titleOr(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// A dialog on the heap, owned by the active window, which it is centred over. Should that window
// be deleted outright while the dialog runs, the dialog goes with it (a dialog on the stack
// would be freed twice) and the pointer becomes null: the answer is then a cancel.
template<typename D>
class Owned
{
public:
    template<typename... Args>
    explicit Owned(Args &&...args)
        : m_dialog(new D(std::forward<Args>(args)...))
    { }
    ~Owned() { delete m_dialog.data(); }
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;

    D *operator->() const { return m_dialog.data(); }
    D *get() const { return m_dialog.data(); }
    explicit operator bool() const { return !m_dialog.isNull(); }

private:
    QPointer<D> m_dialog;
};

// The buttons of a message box as QMessageBox's own static functions give them: in order, the
// first button of the accept role as the default.
void addButtons(QMessageBox &box, QMessageBox::StandardButtons buttons)
{
    for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
        const auto which = QMessageBox::StandardButton(mask);
        if (!buttons.testFlag(which))
            continue;
        QPushButton *button = box.addButton(which);
        if (!box.defaultButton() && box.buttonRole(button) == QMessageBox::AcceptRole)
            box.setDefaultButton(button);
    }
}

// The standard button a message box was closed with; NoButton when it went with its window.
QMessageBox::StandardButton answerOf(const Owned<QMessageBox> &box)
{
    return box ? box->standardButton(box->clickedButton()) : QMessageBox::NoButton;
}

} // namespace

QtDialogs::QtDialogs()
    : m_hold(std::make_unique<DeleteHold>())
{ }

QtDialogs::~QtDialogs() = default;

bool QtDialogs::run(QDialog *dialog)
{
    m_hold->enter();
    const QPointer<QDialog> alive(dialog);
    const int result = dialog->exec();
    m_hold->leave();
    return alive && result == QDialog::Accepted;
}

void QtDialogs::message(const QString &text, const QString &title)
{
    Owned<QMessageBox> box(QMessageBox::Information, titleOr(title), text, QMessageBox::NoButton,
                           owner());
    addButtons(*box.get(), QMessageBox::Ok);
    run(box.get());
}

int inputDialogWidth(const QString &title, const QFontMetrics &metrics)
{
    // A small dialog's title bar cuts its title: leave room for the whole title.
    return textfit::captionWidth(title, metrics);
}

std::optional<QString> QtDialogs::input(const QString &prompt, const QString &title,
                                        const QString &defaultText)
{
    Owned<QInputDialog> dialog(owner());
    dialog->setWindowTitle(titleOr(title));
    dialog->setLabelText(prompt);
    dialog->setTextValue(defaultText);
    dialog->setMinimumWidth(inputDialogWidth(dialog->windowTitle(), dialog->fontMetrics()));
    if (!run(dialog.get()))
        return std::nullopt;
    return dialog->textValue();
}

bool QtDialogs::confirm(const QString &text, const QString &title)
{
    Owned<QMessageBox> box(QMessageBox::Information, titleOr(title), text, QMessageBox::NoButton,
                           owner());
    addButtons(*box.get(), QMessageBox::Ok | QMessageBox::Cancel);
    run(box.get());
    return answerOf(box) == QMessageBox::Ok;
}

Dialogs::Answer QtDialogs::question(const QString &text, const QString &title, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    Owned<QMessageBox> box(QMessageBox::Question, titleOr(title), text, QMessageBox::NoButton,
                           owner());
    addButtons(*box.get(), buttons);
    run(box.get());
    switch (answerOf(box)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return withCancel ? Answer::Cancel : Answer::No;
    }
}

QString QtDialogs::fileName(QFileDialog *files)
{
    // As QFileDialog's own static functions: local files only, the first one chosen.
    files->setSupportedSchemes({u"file"_s});
    if (!run(files))
        return {};
    const QUrl chosen = files->selectedUrls().value(0);
    return chosen.isLocalFile() || chosen.isEmpty() ? chosen.toLocalFile() : chosen.toString();
}

QString QtDialogs::openFileName(const QString &title, const QString &dir, const QString &filter)
{
    Owned<QFileDialog> dialog(owner(), title, dir, filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return fileName(dialog.get());
}

QString QtDialogs::saveFileName(const QString &title, const QString &dir, const QString &filter)
{
    Owned<QFileDialog> dialog(owner(), title, dir, filter);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Every file chosen here has games added to its end: the dialog's own question whether to
    // replace an existing file would ask about something that does not happen.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return fileName(dialog.get());
}

std::optional<int> QtDialogs::color(int initialBgr)
{
    const QColor start(initialBgr & 0xFF, (initialBgr >> 8) & 0xFF, (initialBgr >> 16) & 0xFF);
    Owned<QColorDialog> dialog(owner());
    dialog->setCurrentColor(start);
    if (!run(dialog.get()))
        return std::nullopt;
    const QColor chosen = dialog->selectedColor();
    if (!chosen.isValid())
        return std::nullopt;
    return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
}

std::optional<int> QtDialogs::choose(const QString &prompt, const QString &title,
                                     const QStringList &items)
{
    Owned<QInputDialog> dialog(owner());
    dialog->setWindowTitle(titleOr(title));
    dialog->setLabelText(prompt);
    dialog->setComboBoxItems(items);
    dialog->setTextValue(items.value(0));
    dialog->setComboBoxEditable(false);
    if (!run(dialog.get()))
        return std::nullopt;
    return int(items.indexOf(dialog->textValue()));
}

} // namespace platform

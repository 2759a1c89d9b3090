#include "platform/qt/qtdialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

namespace {
QWidget *owner()
{
    return QApplication::activeWindow();
}
QString titleOr(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}
} // namespace

void QtDialogs::message(const QString &text, const QString &title)
{
    QMessageBox::information(owner(), titleOr(title), text);
}

int inputDialogWidth(const QString &title, const QFontMetrics &metrics)
{
    // A small dialog's title bar cuts its title: leave room for the whole title beside the
    // frame's icon and buttons, whatever the font.
    return metrics.horizontalAdvance(title) * 3 / 2 + 12 * metrics.averageCharWidth();
}

std::optional<QString> QtDialogs::input(const QString &prompt, const QString &title,
                                        const QString &defaultText)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setMinimumWidth(inputDialogWidth(dialog.windowTitle(), dialog.fontMetrics()));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

bool QtDialogs::confirm(const QString &text, const QString &title)
{
    return QMessageBox::information(owner(), titleOr(title), text,
                                    QMessageBox::Ok | QMessageBox::Cancel)
           == QMessageBox::Ok;
}

Dialogs::Answer QtDialogs::question(const QString &text, const QString &title, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    switch (QMessageBox::question(owner(), titleOr(title), text, buttons)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return withCancel ? Answer::Cancel : Answer::No;
    }
}

QString QtDialogs::openFileName(const QString &title, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(owner(), title, dir, filter);
}

QString QtDialogs::saveFileName(const QString &title, const QString &dir, const QString &filter)
{
    // Every file chosen here has games added to its end: the dialog's own question whether to
    // replace an existing file would ask about something that does not happen.
    return QFileDialog::getSaveFileName(owner(), title, dir, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

std::optional<int> QtDialogs::color(int initialBgr)
{
    const QColor start(initialBgr & 0xFF, (initialBgr >> 8) & 0xFF, (initialBgr >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, owner());
    if (!chosen.isValid())
        return std::nullopt;
    return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
}

std::optional<int> QtDialogs::choose(const QString &prompt, const QString &title,
                                     const QStringList &items)
{
    bool ok = false;
    const QString item =
        QInputDialog::getItem(owner(), titleOr(title), prompt, items, 0, false, &ok);
    if (!ok)
        return std::nullopt;
    return int(items.indexOf(item));
}

} // namespace platform

#pragma once

#include <memory>

#include "platform/dialogs.h"

class QDialog;
class QFileDialog;
class QFontMetrics;

namespace platform {

// The least width of a text-input dialog whose title bar shows its whole title.
int inputDialogWidth(const QString &title, const QFontMetrics &metrics);

// Each dialog belongs to the active window, which it is centred over, and runs its own event
// loop until it is answered. A window closed meanwhile is deleted only after the dialog has
// returned (DeleteHold), so the handler that opened the dialog still has its window when the
// answer comes.
class QtDialogs : public Dialogs
{
public:
    QtDialogs();
    ~QtDialogs() override;
    void message(const QString &text, const QString &title) override;
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &defaultText) override;
    bool confirm(const QString &text, const QString &title) override;
    Answer question(const QString &text, const QString &title, bool withCancel) override;
    QString openFileName(const QString &title, const QString &dir, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &dir, const QString &filter) override;
    std::optional<int> color(int initialBgr) override;
    std::optional<int> choose(const QString &prompt, const QString &title,
                              const QStringList &items) override;

private:
    class DeleteHold;

    // Runs the dialog's loop with deletions held; false when the dialog went with its window.
    bool run(QDialog *dialog);
    // Runs a file dialog; the chosen file, or an empty text.
    QString fileName(QFileDialog *files);

    std::unique_ptr<DeleteHold> m_hold;
};

} // namespace platform

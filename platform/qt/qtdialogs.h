#pragma once

#include "platform/dialogs.h"

class QFontMetrics;

namespace platform {

// The least width of a text-input dialog whose title bar shows its whole title.
int inputDialogWidth(const QString &title, const QFontMetrics &metrics);

class QtDialogs : public Dialogs
{
public:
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
};

} // namespace platform

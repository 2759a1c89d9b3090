#pragma once

#include "platform/dialogs.h"

namespace platform {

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

#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace platform {

// Every modal question the program asks goes through here, so tests can answer without blocking.
class Dialogs
{
public:
    enum class Answer
    {
        Yes,
        No,
        Cancel
    };

    virtual ~Dialogs() = default;
    // A message with an OK button.
    virtual void message(const QString &text, const QString &title = {}) = 0;
    // A text input box; nothing when cancelled.
    virtual std::optional<QString> input(const QString &prompt, const QString &title,
                                         const QString &defaultText = {}) = 0;
    // A message with OK and Cancel; true for OK.
    virtual bool confirm(const QString &text, const QString &title) = 0;
    // A question with Yes and No (and Cancel when withCancel).
    virtual Answer question(const QString &text, const QString &title, bool withCancel = false) = 0;
    // File choosers; an empty text when cancelled.
    virtual QString openFileName(const QString &title, const QString &dir,
                                 const QString &filter) = 0;
    // The file to write to. What the program writes there is added to the end of it, so an
    // existing file is taken without asking whether to replace it.
    virtual QString saveFileName(const QString &title, const QString &dir,
                                 const QString &filter) = 0;
    // A colour chooser on blue-green-red values; nothing when cancelled.
    virtual std::optional<int> color(int initialBgr) = 0;
    // Lets the user pick one item; nothing when cancelled.
    virtual std::optional<int> choose(const QString &prompt, const QString &title,
                                      const QStringList &items) = 0;
};

} // namespace platform

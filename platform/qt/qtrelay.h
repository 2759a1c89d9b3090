/*
 * A Relay backed by one child process whose output is forwarded; finished comes on exit or on a
 * failed start.
 */
#pragma once

#include <QProcess>

#include "platform/relay.h"

namespace platform {

class QtRelay : public Relay
{
    Q_OBJECT
public:
    explicit QtRelay(QObject *parent = nullptr);
    ~QtRelay() override;
    bool start(const QString &program, const QStringList &arguments) override;
    bool isRunning() const override;
    void terminate() override;

private:
    QProcess m_process;
};

} // namespace platform

#include "platform/qt/qtrelay.h"

namespace platform {

QtRelay::QtRelay(QObject *parent)
    : Relay(parent)
{
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    connect(&m_process, &QProcess::finished, this, &Relay::finished);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            emit finished();
    });
}

QtRelay::~QtRelay()
{
    // The relay must not outlive the client.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(1000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
}

bool QtRelay::start(const QString &program, const QStringList &arguments)
{
    if (m_process.state() != QProcess::NotRunning)
        return false;
    // Does not wait: a program that fails to start ends at once and raises finished.
    m_process.start(program, arguments);
    return true;
}

bool QtRelay::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

void QtRelay::terminate()
{
    if (isRunning())
        m_process.terminate();
}

} // namespace platform

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {

// The time-stamp relay: an outside program the client starts and later stops.
class Relay : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts the program with an argument list (no shell); false when it could not start.
    virtual bool start(const QString &program, const QStringList &arguments) = 0;
    virtual bool isRunning() const = 0;
    // Asks the running program to end; does not wait.
    virtual void terminate() = 0;

signals:
    void finished();
};

} // namespace platform

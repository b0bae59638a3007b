#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace veltaro::test {

// A child program started outside Qt's process handling, so that nobody waits for it: once
// killed it stays a zombie (its process number taken, its state Z) until reap() or the end of
// the object. That is what a program killed under a launcher that does not wait for its
// children looks like.
class UnreapedChild
{
public:
    // Starts `program` with the arguments and the environment of the test with `env` added.
    UnreapedChild(const QString &program, const QStringList &args, const QHash<QString, QString> &env = {});
    ~UnreapedChild();
    UnreapedChild(const UnreapedChild &) = delete;
    UnreapedChild &operator=(const UnreapedChild &) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // The next line the child writes to its standard output, or empty when it ended or said
    // nothing in time.
    QString line(int msecs = 30000);
    // Kills the child and returns once it has ended, leaving it a zombie.
    void kill();
    // Whether the child has ended and nobody has waited for it.
    bool isZombie() const;
    void reap();

private:
    pid_t m_pid = -1;
    int m_out = -1;
    bool m_reaped = false;
    QByteArray m_pending;
};

} // namespace veltaro::test

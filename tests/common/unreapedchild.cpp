/*
 * Runs a program as a raw child process with its standard output on a pipe, so that nothing but
 * this object waits for it. The constructor spawns the child and keeps the pipe's read end. line
 * reads that output one line at a time against a deadline. kill ends the child but leaves it
 * unwaited, isZombie checks /proc for that state, and reap finally collects it. The destructor
 * kills and reaps whatever is still unreaped, so no child outlives the object.
 */
#include "unreapedchild.h"

#include <QDeadlineTimer>
#include <QFile>

#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace veltaro::test {

UnreapedChild::UnreapedChild(const QString &program, const QStringList &args, const QHash<QString, QString> &env)
{
    int fds[2];
    // Both ends are close-on-exec, so neither leaks into the child; on failure m_pid stays -1 and
    // started() is false.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    // argBytes owns the strings that argv points into, so it must live until posix_spawn returns.
    QList<QByteArray> argBytes{QFile::encodeName(program)};
    for (const QString &a : args)
        argBytes << a.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    QList<QByteArray> envBytes;
    // Copies the test's environment minus every name that env overrides, then appends env: with
    // env {LANG: C}, any inherited LANG= entry is dropped and LANG=C is added.
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!env.contains(QString::fromLocal8Bit(entry.left(entry.indexOf('=')))))
            envBytes << entry;
    }
    for (auto it = env.begin(); it != env.end(); ++it)
        envBytes << (it.key() + QLatin1Char('=') + it.value()).toLocal8Bit();
    std::vector<char *> envp;
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made on standard output loses the close-on-exec flag; the pipe's ends do not.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t pid = -1;
    // posix_spawn takes the program as a path and does not search PATH.
    const int rc = ::posix_spawn(&pid, argBytes.first().constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return;
    }
    m_pid = pid;
    m_out = fds[0];
}

UnreapedChild::~UnreapedChild()
{
    // A child still unreaped is killed and collected, so it does not stay a zombie after the
    // object is gone.
    if (m_pid > 0 && !m_reaped) {
        ::kill(m_pid, SIGKILL);
        reap();
    }
    if (m_out >= 0)
        ::close(m_out);
}

QString UnreapedChild::line(int msecs)
{
    QDeadlineTimer deadline(msecs);
    // Reads in chunks until a newline is buffered; any bytes past it stay in m_pending for the
    // next call.
    while (!m_pending.contains('\n')) {
        pollfd p{m_out, POLLIN, 0};
        // poll returns 0 once the deadline's remaining time is spent, so the call gives up with an
        // empty string.
        if (m_out < 0 || ::poll(&p, 1, int(deadline.remainingTime())) <= 0)
            return {};
        char buffer[256];
        const ssize_t n = ::read(m_out, buffer, sizeof buffer);
        // A read of 0 is end of file, meaning the child closed its output.
        if (n <= 0)
            return {};
        m_pending.append(buffer, n);
    }
    const qsizetype end = m_pending.indexOf('\n');
    // trimmed also drops a trailing carriage return.
    const QString text = QString::fromUtf8(m_pending.left(end)).trimmed();
    m_pending.remove(0, end + 1);
    return text;
}

void UnreapedChild::kill()
{
    if (m_pid <= 0 || m_reaped)
        return;
    ::kill(m_pid, SIGKILL);
    // Waits for the end without collecting the child: it stays in the process table.
    siginfo_t info{};
    ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOWAIT);
}

bool UnreapedChild::isZombie() const
{
    if (m_pid <= 0 || m_reaped)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may itself contain ')', so the last one is taken; the state
    // letter sits two characters after it, as in "1234 (sleep) Z 1 ...".
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() && text.at(close + 2) == 'Z';
}

void UnreapedChild::reap()
{
    if (m_pid <= 0 || m_reaped)
        return;
    ::waitpid(m_pid, nullptr, 0);
    // Marked so that kill, isZombie and the destructor leave the collected pid alone.
    m_reaped = true;
}

} // namespace veltaro::test

// Starting a program detached, from an argument vector, without a shell.
#include "zlv/program.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zlv {

bool StartProgram(const std::vector<std::string>& argv, std::string* error) {
    if (argv.empty() || argv[0].empty()) {
        if (error)
            *error = "no program given";
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The grandchild runs the program; the child exits at once so nothing is left to reap. A pipe
    // closed on exec tells the caller whether exec succeeded (an errno arrives on failure).
    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    pid_t child = ::fork();
    if (child < 0) {
        int e = errno;
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        if (error)
            *error = std::strerror(e);
        return false;
    }
    if (child == 0) {
        ::close(pipefd[0]);
        ::setsid();
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execvp(args[0], args.data());
            int e = errno;
            ssize_t ignored = ::write(pipefd[1], &e, sizeof e);
            (void)ignored;
            ::_exit(127);
        }
        if (grandchild < 0) {
            int e = errno;
            ssize_t ignored = ::write(pipefd[1], &e, sizeof e);
            (void)ignored;
        }
        ::_exit(0);
    }
    ::close(pipefd[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int childErrno = 0;
    ssize_t n;
    while ((n = ::read(pipefd[0], &childErrno, sizeof childErrno)) < 0 && errno == EINTR) {
    }
    ::close(pipefd[0]);
    if (n == static_cast<ssize_t>(sizeof childErrno)) {
        if (error)
            *error = "cannot start " + argv[0] + ": " + std::strerror(childErrno);
        return false;
    }
    return true;
}

} // namespace zlv

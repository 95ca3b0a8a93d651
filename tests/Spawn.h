#pragma once

// A program started as a player's shell would start it, its output read through a pipe as `head` would
// read it: whole, only its first lines, or not at all (the reader gone before the program writes). A
// file-size limit (`ulimit -f`) can be set for it, and its peak memory is kept.

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace spawn {

struct Command {
    std::vector<std::string> argv;
    // NAME=VALUE, over the test's own environment.
    std::vector<std::string> environment;
    // RLIMIT_FSIZE in bytes.
    std::optional<rlim_t> fileSizeLimit;
    // The pipe is closed after this many lines; 0 closes it before the program starts; -1 reads it all.
    int readLines = -1;
    // Where stdout goes when not into the pipe with stderr; its text comes back in `log`.
    std::string stdoutFile;
};

struct Outcome {
    int exitCode = -1;
    int signal = 0;
    std::string output;
    std::string log;
    long maxResidentKb = 0;
};

inline Outcome run(const Command& command) {
    Outcome result;
    std::vector<std::string> environment = command.environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool overridden = false;
        for (const std::string& given : command.environment) {
            overridden = overridden || given.substr(0, given.find('=')) == name;
        }
        if (!overridden) {
            environment.push_back(text);
        }
    }
    // Made before the fork: the child only calls what is safe between fork and exec.
    std::vector<char*> argv;
    for (const std::string& arg : command.argv) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        result.output = "no pipe";
        return result;
    }
    const int logFile = command.stdoutFile.empty() ? -1
                                                   : ::open(command.stdoutFile.c_str(),
                                                            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (command.readLines == 0) {
        ::close(pipeEnds[0]);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (command.fileSizeLimit) {
            const rlimit limit{*command.fileSizeLimit, *command.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::dup2(logFile >= 0 ? logFile : pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    if (logFile >= 0) {
        ::close(logFile);
    }
    if (command.readLines != 0) {
        int lines = 0;
        char buffer[4096];
        while (command.readLines < 0 || lines < command.readLines) {
            const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            result.output.append(buffer, static_cast<std::size_t>(got));
            for (ssize_t i = 0; i < got; ++i) {
                lines += buffer[i] == '\n';
            }
        }
        ::close(pipeEnds[0]);
    }
    if (pid < 0) {
        result.output += "no child";
        return result;
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.maxResidentKb = usage.ru_maxrss;
    if (logFile >= 0) {
        std::ifstream in(command.stdoutFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        result.log = text.str();
    }
    return result;
}

// Waits until the reader of `fd`, a pipe's write end, has gone; false after `timeoutMs`.
inline bool readerGone(int fd, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        pollfd watch{fd, POLLOUT, 0};
        if (::poll(&watch, 1, 0) > 0 && (watch.revents & POLLERR)) {
            return true;
        }
        ::usleep(10000);
    }
    return false;
}

} // namespace spawn

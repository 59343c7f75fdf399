// Child processes: fork and exec with an argument vector, never through a shell, so
// that file names reach the tools as they are.
#include "kd.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>

namespace kd {
namespace {

// While children run, an interrupt from the terminal reaches them (same process
// group) but not kd, which then removes its temporary files and reports the status.
struct InterruptsIgnored {
    struct sigaction old_int {}, old_quit {};
    InterruptsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &old_int);
        sigaction(SIGQUIT, &ignore, &old_quit);
    }
    ~InterruptsIgnored() {
        sigaction(SIGINT, &old_int, nullptr);
        sigaction(SIGQUIT, &old_quit, nullptr);
    }
};

void print_command(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& arg : argv) line += (line.empty() ? "" : " ") + arg;
    std::fprintf(stderr, "%s\n", line.c_str());
}

// Starts the program; returns its pid, or -1 when fork failed.
pid_t start_program(const std::vector<std::string>& argv, bool verbose) {
    if (verbose) print_command(argv);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGQUIT, SIG_DFL);
        execv(args[0], args.data());
        std::fprintf(stderr, "kd: cannot run %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }
    if (pid < 0) std::fprintf(stderr, "kd: cannot start %s: %s\n", args[0], std::strerror(errno));
    return pid;
}

int status_of(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return 127;
}

// Waits for one of our children; returns its pid and status.
pid_t wait_any(int& status) {
    int wait_status = 0;
    pid_t pid;
    do pid = waitpid(-1, &wait_status, 0);
    while (pid < 0 && errno == EINTR);
    status = status_of(wait_status);
    return pid;
}

}  // namespace

int run_program(const std::vector<std::string>& argv, bool verbose) {
    InterruptsIgnored ignored;
    pid_t pid = start_program(argv, verbose);
    if (pid < 0) return 127;
    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0)
        if (errno != EINTR) return 127;
    return status_of(wait_status);
}

int run_parallel(const std::vector<std::vector<std::string>>& commands, int jobs, bool verbose,
                 int& status) {
    InterruptsIgnored ignored;
    std::map<pid_t, int> running;  // pid -> command index
    int failed = -1;
    status = 0;
    size_t next = 0;
    while (next < commands.size() || !running.empty()) {
        while (failed < 0 && next < commands.size() && (int)running.size() < jobs) {
            pid_t pid = start_program(commands[next], verbose);
            if (pid < 0) {
                failed = (int)next;
                status = 127;
                break;
            }
            running[pid] = (int)next++;
        }
        if (running.empty()) break;
        int child_status = 0;
        pid_t pid = wait_any(child_status);
        auto it = running.find(pid);
        if (pid < 0 || it == running.end()) break;
        if (child_status != 0 && (failed < 0 || it->second < failed)) {
            failed = it->second;
            status = child_status;
        }
        running.erase(it);
        if (failed >= 0) next = commands.size();  // start nothing new after a failure
    }
    return failed;
}

}  // namespace kd

/*
 * Spawns a helper with posix_spawnp, which searches PATH, with all three standard streams opened
 * on /dev/null. It then polls waitpid every 10 ms until the helper ends, or kills it once the
 * timeout passes.
 */
#include "platform/posix/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace kelvash::posix {

ProgramRun RunProgram(const std::vector<std::string>& words, int timeoutMs)
{
    ProgramRun run;
    if (words.empty()) {
        run.error = EINVAL;
        return run;
    }
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    // The argument vector given to the spawn must end in a null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 0 is opened read-only and 1 and 2 write-only on /dev/null, so the helper neither
    // waits for input nor writes onto the program's streams.
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        run.error = err;
        return run;
    }
    run.started = true;

    int status = 0;
    // waited counts 10 ms sleeps, not clock time: a timeout of 10000 allows about 1000 polls.
    for (int waited = 0;; waited += 10) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        // A waitpid failure other than an interruption returns with started true and exitStatus
        // -1.
        if (done < 0 && errno != EINTR) return run;
        if (waited >= timeoutMs) {
            ::kill(pid, SIGKILL);
            // Reaps the killed child so it does not linger as a zombie; exitStatus stays -1.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return run;
        }
        const timespec tick{0, 10 * 1000 * 1000};
        ::nanosleep(&tick, nullptr);
    }
    // A child ended by a signal leaves exitStatus at -1.
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    return run;
}

}  // namespace kelvash::posix

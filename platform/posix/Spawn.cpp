/*
 * Starts a program with posix_spawn and returns the start error or success, without waiting for
 * the program to end. Spawn_Detached has Spawn_Setup record the child's session, signals,
 * descriptors and folder, then builds the argument array, spawns, and hands the process ID to a
 * background thread that collects the exit status. The setup object must live until the spawn call
 * returns, because that call reads both of its public members.
 */
#include "platform/posix/Spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/File_Error.h"

extern char** environ;

namespace platform {
namespace {

// Waits for a started child in the background, so it never stays behind as a zombie.
void Reap_When_Ended(pid_t child) {
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
}

// Spawn attributes and file actions, released when they go out of scope.
class Spawn_Setup {
  public:
    Spawn_Setup() {
        Ready_ = ::posix_spawn_file_actions_init(&Actions) == 0;
        Ready_ = ::posix_spawnattr_init(&Attributes) == 0 && Ready_;
    }
    Spawn_Setup(const Spawn_Setup&) = delete;
    Spawn_Setup& operator=(const Spawn_Setup&) = delete;
    ~Spawn_Setup() {
        ::posix_spawn_file_actions_destroy(&Actions);
        ::posix_spawnattr_destroy(&Attributes);
    }

    // The error number of the first step that failed, or 0.
    int Prepare(const std::string& folder) {
        if (!Ready_) {
            return ENOMEM;
        }
        sigset_t defaults;
        sigemptyset(&defaults);
        // A signal the caller ignores would stay ignored across exec, so these two go back to
        // their default in the child.
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGXFSZ);
        sigset_t none;
        // The signal mask is inherited as well; an empty one starts the child with no signal
        // blocked.
        sigemptyset(&none);
        const short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
        // All these calls run while the list is built, and the loop then returns the first
        // non-zero result. The child carries out file actions in the order added: 0 to 2 are
        // opened on /dev/null, everything from 3 up is closed, and the folder changes last.
        for (const int error : {
                 ::posix_spawnattr_setflags(&Attributes, flags),
                 ::posix_spawnattr_setsigdefault(&Attributes, &defaults),
                 ::posix_spawnattr_setsigmask(&Attributes, &none),
                 ::posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0),
                 ::posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0),
                 ::posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0),
                 ::posix_spawn_file_actions_addclosefrom_np(&Actions, 3),
                 folder.empty() ? 0
                                : ::posix_spawn_file_actions_addchdir_np(&Actions, folder.c_str()),
             }) {
            if (error != 0) {
                return error;
            }
        }
        return 0;
    }

    posix_spawn_file_actions_t Actions{};
    posix_spawnattr_t Attributes{};

  private:
    bool Ready_ = false;
};

}  // namespace

Outcome Spawn_Detached(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& folder, bool search) {
    Spawn_Setup setup;
    if (const int error = setup.Prepare(folder); error != 0) {
        return Outcome::Failed(System_Reason(error));
    }
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of texts, so texts must be complete before the first pointer is
    // taken; a later insertion could move them.
    for (auto& argument : texts) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = search ? ::posix_spawnp(&child, program.c_str(), &setup.Actions,
                                              &setup.Attributes, argv.data(), environ)
                             : ::posix_spawn(&child, program.c_str(), &setup.Actions,
                                             &setup.Attributes, argv.data(), environ);
    if (error != 0) {
        return Outcome::Failed(System_Reason(error));
    }
    Reap_When_Ended(child);
    return {};
}

}  // namespace platform

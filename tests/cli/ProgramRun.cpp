/*
 * Runs a program as a child process and hands back its exit status and everything it wrote. The
 * request's input is first saved to a scratch file, the child is started with its three standard
 * streams opened on files there, and the output files are read once it has ended. The runSort
 * overloads feed into runProgram with the path of the built sort program.
 */
#include "ProgramRun.h"

#include "ScratchFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tartivo::cli::testing {

namespace {

// The pointers reach into the strings' own buffers, so texts must outlive the result and stay
// unchanged; growing the vector afterwards could move short strings and leave pointers dangling.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    // posix_spawn takes no count: the null entry is what ends argv and envp.
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ProgramResult runProgram(const std::string& program, const ProgramRequest& request) {
    // Standard streams go through files, so no pipe can fill up and stall the child.
    const ScratchFolder streams;
    const std::string inPath = streams.write("stdin", request.input);
    const std::string outPath = streams.path("stdout");
    const std::string errPath = streams.path("stderr");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added, so the three stream paths are opened before
    // the child changes folder.
    if (!request.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, request.workingDir.c_str());

    std::vector<std::string> argTexts{program};
    argTexts.insert(argTexts.end(), request.args.begin(), request.args.end());
    std::vector<std::string> envTexts;
    for (char** entry = environ; *entry != nullptr; ++entry)
        envTexts.emplace_back(*entry);
    envTexts.insert(envTexts.end(), request.extraEnvironment.begin(),
                    request.extraEnvironment.end());
    std::vector<char*> argv = pointersTo(argTexts);
    std::vector<char*> envp = pointersTo(envTexts);

    pid_t child = 0;
    // posix_spawn returns the error number itself and does not report through errno.
    const int spawnError =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0)
        throw std::runtime_error("cannot start " + program);
    int status = 0;
    // A signal may interrupt the wait while the child still runs, so EINTR means wait again.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed");
    }
    ProgramResult result;
    // A child that exits with 2 gives 2; one killed by a signal has no exit code and gives -1.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = streams.read("stdout");
    result.err = streams.read("stderr");
    return result;
}

std::string sortProgramPath() {
    return TARTIVO_SORT_PROGRAM;
}

ProgramResult runSort(const ProgramRequest& request) {
    return runProgram(sortProgramPath(), request);
}

ProgramResult runSort(const std::vector<std::string>& args, const std::string& input) {
    return runSort(ProgramRequest{args, input, {}, {}});
}

} // namespace tartivo::cli::testing

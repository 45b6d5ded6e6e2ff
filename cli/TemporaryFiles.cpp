#include "cli/TemporaryFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tartivo::cli {

namespace {

// The files that a signal must remove. The handler may run between any two instructions,
// so entries are only ever added at the head and marked dead, never unlinked from the list
// or freed while the program runs; each path is a plain C string.
struct Registered {
    char* path;
    std::atomic<bool> live{true};
    Registered* next = nullptr;
};
std::atomic<Registered*> registered{nullptr};

extern "C" void removeTemporariesAndDie(int signal) {
    for (Registered* entry = registered.load(); entry != nullptr; entry = entry->next)
        if (entry->live.load())
            ::unlink(entry->path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void catchEndingSignals() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
    for (const int signal : {SIGINT, SIGTERM
#ifdef SIGHUP
                             , SIGHUP, SIGPIPE
#endif
         }) {
        // A signal the caller chose to ignore stays ignored, as in GNU sort.
        if (std::signal(signal, removeTemporariesAndDie) == SIG_IGN)
            std::signal(signal, SIG_IGN);
    }
}

Registered* registerPath(const std::string& path) {
    auto* entry = new Registered;
    entry->path = new char[path.size() + 1];
    std::memcpy(entry->path, path.c_str(), path.size() + 1);
    entry->next = registered.load();
    while (!registered.compare_exchange_weak(entry->next, entry)) {
    }
    return entry;
}

void forget(const std::string& path) {
    for (Registered* entry = registered.load(); entry != nullptr; entry = entry->next)
        if (entry->live.load() && path == entry->path)
            entry->live.store(false);
}

std::vector<std::string> foldersToUse(std::vector<std::string> chosen) {
    if (!chosen.empty())
        return chosen;
    if (const char* fromEnvironment = std::getenv("TMPDIR");
        fromEnvironment != nullptr && *fromEnvironment != '\0')
        return {fromEnvironment};
#ifdef _WIN32
    if (const char* fromEnvironment = std::getenv("TEMP");
        fromEnvironment != nullptr && *fromEnvironment != '\0')
        return {fromEnvironment};
#endif
    return {"/tmp"};
}

} // namespace

TemporaryFiles::TemporaryFiles(std::vector<std::string> chosenFolders)
    : folders(foldersToUse(std::move(chosenFolders))) {
    catchEndingSignals();
}

TemporaryFiles::~TemporaryFiles() {
    // remove() takes each path out of `made`: no loop over it may run meanwhile.
    while (!made.empty())
        remove(made.back());
}

TemporaryFiles::Created TemporaryFiles::create() {
    Created created;
    const std::string& folder = folders[nextFolder];
    nextFolder = (nextFolder + 1) % folders.size();
    const std::string pattern = folder + (folder.back() == '/' ? "" : "/") + "tartivo-sortXXXXXX";
    // Registered before it exists, and named in place, so that no signal leaves it behind.
    Registered* entry = registerPath(pattern);
    created.fd = mkstemp(entry->path);
    if (created.fd < 0) {
        const int error = errno;
        entry->live.store(false);
        created.failure = "cannot create temporary file in '" + folder + "': " + std::strerror(error);
        return created;
    }
    const std::string name = entry->path;
    created.path = name;
    made.push_back(name);
    return created;
}

void TemporaryFiles::remove(const std::string& path) {
    const auto found = std::find(made.begin(), made.end(), path);
    if (found == made.end())
        return;
    ::unlink(path.c_str());
    forget(path);
    made.erase(found);
}

} // namespace tartivo::cli

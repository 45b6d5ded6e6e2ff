#pragma once

#include <string>
#include <string_view>

namespace tartivo::cli {

// Replaces the file at a target so that it holds either its old contents or all of the new,
// never a part: the new contents go to a fresh temporary file in the target's folder, which
// commit() renames over the target once it is complete. An existing target keeps its
// permission bits (and owner where allowed); a new one gets 0666 less the umask. A symbolic
// link stays a link: the file it leads to is replaced.
// Each step returns an empty string on success, else the reason for the failure. Unless
// commit() succeeds, the target is untouched and no temporary file is left behind.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::string open(const std::string& target);
    std::string write(std::string_view data);
    std::string commit();

private:
    void discard();

    std::string path;
    std::string temporaryPath;
    int fd = -1;
};

} // namespace tartivo::cli

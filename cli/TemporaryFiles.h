#pragma once

#include <string>
#include <vector>

namespace tartivo::cli {

// The temporary files of a sort too large for memory: made in turn in the folders of -T,
// else $TMPDIR, else /tmp (as GNU sort does), and removed when no longer needed, when the
// run ends by any path, and when SIGINT, SIGTERM, SIGHUP or SIGPIPE ends the program.
class TemporaryFiles {
public:
    explicit TemporaryFiles(std::vector<std::string> chosenFolders);
    ~TemporaryFiles();
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;

    struct Created {
        int fd = -1;
        std::string path;
        std::string failure; // GNU sort's words: "cannot create temporary file in 'D': ..."
    };
    // A new empty file open for reading and writing.
    Created create();
    // Removes a file that create made.
    void remove(const std::string& path);

private:
    std::vector<std::string> folders;
    std::size_t nextFolder = 0;
    std::vector<std::string> made;
};

} // namespace tartivo::cli

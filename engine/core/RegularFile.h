#pragma once
// Opening the game's data files without ever waiting on them: a FIFO, a device or a socket put in a
// data file's place would block open() or read() (and a FIFO nobody writes blocks for ever), so every
// data file is opened non-blocking and taken only when it is a regular file.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Opens `file` with `flags` (O_RDONLY, O_WRONLY | O_APPEND | O_CREAT, ...; O_CLOEXEC is added) and
// returns a blocking descriptor of a regular file, or -1 with the reason in `why`: the open failed, or
// the path names something other than a regular file (nothing is created or waited on then).
int OpenRegularFile(const std::filesystem::path& file, int flags, std::string* why = nullptr, int mode = 0644);

// The whole of a regular file in `bytes`; false with the reason when it cannot be opened or read,
// is not a regular file, or holds more than `maxBytes`.
bool ReadRegularFile(const std::filesystem::path& file, std::string& bytes, std::string* why = nullptr,
                     std::size_t maxBytes = std::size_t(64) << 20);

// True when `file` is absent or a regular file (a symbolic link counts as what it points at): a
// library that opens the path itself (SQLite) is handed only these.
bool AbsentOrRegular(const std::filesystem::path& file, std::string* why = nullptr);

}  // namespace engine

/*
 * Copies the files an index lists out of SDL's reach and into an ordinary folder. UnpackAssets
 * reads the index, compares it with the copy left in the destination, and stops there when the two
 * agree. Otherwise it reads each listed file whole into memory and writes it out, and stores the
 * index last. A failure returns early, so the stored index does not change and the next call
 * starts the list again from the top.
 */
#include "app/AssetUnpack.h"

#include <SDL.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace app {
namespace {

spdlog::logger& Log() { return engine::log::Get("App"); }

// The whole of `path` through SDL's file reading; nothing when it cannot be read.
bool ReadAll(const std::string& path, std::string& out) {
    // The deleter closes the file on each way out of the function. When the open fails, `out`
    // keeps its old contents.
    std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> rw(SDL_RWFromFile(path.c_str(), "rb"), SDL_RWclose);
    if (!rw) return false;
    out.clear();
    char buffer[64 * 1024];
    // A read may bring less than a full buffer, so `n` bytes are appended and the loop ends at
    // zero: 150000 bytes come as 65536, 65536 and 18928.
    for (size_t n; (n = SDL_RWread(rw.get(), buffer, 1, sizeof buffer)) > 0;) out.append(buffer, n);
    return true;
}

// Writes beside the target and renames over it, so an interrupted write leaves a ".partial" file
// and not a cut-off target. The partial file sits in the same folder, which keeps the rename
// within one file system.
bool WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    // The error is not looked at here: without the folder the stream cannot open, and the flush
    // below reports that.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushed by hand because a destructor cannot report a failed write. The block closes the
        // stream before the rename.
        if (!out.flush()) return false;
    }
    std::filesystem::rename(partial, path, ec);
    return !ec;
}

// A listed path that stays inside the folder it is copied to.
bool Safe(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute()) return false;
    // Compared part by part: "a/../b" is refused although it would end up inside, while a name
    // such as "a..b" passes.
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

}  // namespace

bool UnpackAssets(const std::string& from, const std::string& index, const std::filesystem::path& to) {
    // An empty root adds no slash, so the names stay relative.
    const std::string prefix = from.empty() ? "" : from + "/";
    std::string list;
    if (!ReadAll(prefix + index, list)) {
        Log().error("assets: no index {} ({})", prefix + index, SDL_GetError());
        return false;
    }
    // The index itself marks a finished copy: it is written last.
    const std::filesystem::path done = to / index;
    std::string previous;
    if (std::ifstream in(done, std::ios::binary); in) {
        std::ostringstream s;
        s << in.rdbuf();
        previous = s.str();
    }
    // Byte for byte, so a mere reordering of the index copies everything again. A missing mark
    // reads as empty text.
    if (previous == list) return true;
    std::istringstream lines(list);
    int copied = 0;
    for (std::string line; std::getline(lines, line);) {
        // getline cuts at the newline alone; an index with CRLF endings would otherwise give names
        // ending in a carriage return.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::filesystem::path relative(line);
        if (!Safe(relative)) {
            Log().error("assets: {} names a path outside its folder: {}", index, line);
            return false;
        }
        std::string bytes;
        if (!ReadAll(prefix + line, bytes)) {
            Log().error("assets: cannot read {} ({})", prefix + line, SDL_GetError());
            return false;
        }
        if (!WriteAll(to / relative, bytes)) {
            Log().error("assets: cannot write {}", (to / relative).string());
            return false;
        }
        ++copied;
    }
    if (!WriteAll(done, list)) {
        Log().error("assets: cannot write {}", done.string());
        return false;
    }
    Log().info("assets: {} files unpacked into {}", copied, to.string());
    return true;
}

}  // namespace app

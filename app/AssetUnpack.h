#pragma once
// On a phone the content and fonts ship inside the app's package, where only SDL's file reading
// reaches them (SDL_RWFromFile opens the package's assets on Android, plain files elsewhere); the
// game reads files. At start the assets named in an index (one relative path a line) are copied
// into a folder of the app's own storage, once per index: the same index again copies nothing.
#include <filesystem>
#include <string>

namespace app {

// Copies every file that `index` names from under `from` (an assets root; "" on Android) into
// `to`, unless `to` holds a copy made from the same index. False, with a log line, when a file
// cannot be read or written; what was copied stays, and the next start tries again.
bool UnpackAssets(const std::string& from, const std::string& index, const std::filesystem::path& to);

}  // namespace app

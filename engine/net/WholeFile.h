#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a temporary file beside the
// target, are flushed to the disk, and replace the target by a rename. A failure leaves the old file.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::net {

// False with the reason in `error` (and the target untouched) when the file could not be written.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

// A plain file name: no folder part, not "." or "..", no control characters. Names from a scene or a
// download pass this before they are joined to the data directory.
bool IsPlainFileName(std::string_view name);

}  // namespace engine::net

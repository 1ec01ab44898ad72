#pragma once
// What the build knows of its source: the commit it was configured from (git describe), "unknown"
// outside a git checkout. Written into a generated file so that a new commit rebuilds only that file.
namespace app {

extern const char* const kBuildCommit;

}  // namespace app

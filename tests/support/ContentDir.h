#pragma once
// The checkout's content/ folder, found from the working directory upwards (CTest runs the programs
// in the build folder), else from the program's own folder upwards; "content" when none is found.
#include <string>

namespace testing_support {

std::string ContentDir();

}  // namespace testing_support

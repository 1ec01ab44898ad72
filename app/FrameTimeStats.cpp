#include "app/FrameTimeStats.h"

#include <algorithm>
#include <cmath>

namespace app {

void FrameTimeStats::Add(double seconds) {
    const double bin = std::floor(std::max(seconds, 0.0) / kBinSeconds);
    ++bins_[static_cast<size_t>(std::min(bin, static_cast<double>(kBins - 1)))];
    ++count_;
}

double FrameTimeStats::Percentile(double share) const {
    if (count_ == 0) return 0;
    // The rank of the frame asked for, 1-based: the median of 5 frames is the 3rd.
    const auto rank = std::clamp(
        static_cast<int64_t>(std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(count_))), int64_t{1}, count_);
    int64_t seen = 0;
    for (int i = 0; i < kBins; ++i) {
        seen += bins_[static_cast<size_t>(i)];
        if (seen >= rank) return (i + 0.5) * kBinSeconds;
    }
    return (kBins - 0.5) * kBinSeconds;
}

}  // namespace app

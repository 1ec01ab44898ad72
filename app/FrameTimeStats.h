#pragma once
// Frame times of a run in 0.1 ms bins (up to a quarter of a second; longer frames share the last bin),
// so an hour of frames costs no more memory than a minute. Reports the median and percentiles.
#include <array>
#include <cstdint>

namespace app {

class FrameTimeStats {
public:
    static constexpr double kBinSeconds = 1e-4;
    static constexpr int kBins = 2500;

    void Add(double seconds);
    int64_t Count() const { return count_; }
    // The frame time that `share` (0..1) of the frames do not exceed, at the middle of its bin; 0
    // without frames. 0.5 is the median; 0.95 the 95th percentile.
    double Percentile(double share) const;

private:
    std::array<int64_t, kBins> bins_{};
    int64_t count_ = 0;
};

}  // namespace app

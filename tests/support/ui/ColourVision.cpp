#include "support/ui/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace engine::ui::testing {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. (2009), severity 1.0, rows give the simulated linear R, G and B.
constexpr Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double ToSrgb(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

const Matrix* MatrixOf(Vision vision) {
    switch (vision) {
        case Vision::Protanopia: return &kProtanopia;
        case Vision::Deuteranopia: return &kDeuteranopia;
        case Vision::Tritanopia: return &kTritanopia;
        case Vision::Normal: break;
    }
    return nullptr;
}

}  // namespace

std::string_view VisionName(Vision vision) {
    switch (vision) {
        case Vision::Normal: return "normal";
        case Vision::Protanopia: return "protanopia";
        case Vision::Deuteranopia: return "deuteranopia";
        case Vision::Tritanopia: return "tritanopia";
    }
    return "";
}

Vec3 Simulate(Vision vision, Vec3 srgb) {
    const Matrix* m = MatrixOf(vision);
    if (!m) return srgb;
    const std::array<double, 3> lin{ToLinear(srgb.x), ToLinear(srgb.y), ToLinear(srgb.z)};
    Vec3 out;
    for (int row = 0; row < 3; ++row) {
        const auto& r = (*m)[static_cast<size_t>(row)];
        out[row] = static_cast<float>(ToSrgb(r[0] * lin[0] + r[1] * lin[1] + r[2] * lin[2]));
    }
    return out;
}

Picture Simulate(Vision vision, const Picture& picture) {
    Picture out = picture;
    if (!MatrixOf(vision)) return out;
    // UI pictures hold few distinct colours; each is worked out once.
    uint32_t lastKey = 0xFFFFFFFF;
    std::array<uint8_t, 3> last{};
    for (size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        uint8_t* p = &out.rgba[i];
        const uint32_t key = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        if (key != lastKey) {
            const Vec3 s = Simulate(vision, Vec3(p[0], p[1], p[2]) / 255.0f);
            for (int c = 0; c < 3; ++c) last[static_cast<size_t>(c)] = uint8_t(std::lround(s[c] * 255));
            lastKey = key;
        }
        p[0] = last[0], p[1] = last[1], p[2] = last[2];
    }
    return out;
}

double RelativeLuminance(Vec3 srgb) {
    return 0.2126 * ToLinear(srgb.x) + 0.7152 * ToLinear(srgb.y) + 0.0722 * ToLinear(srgb.z);
}

double ContrastRatio(Vec3 a, Vec3 b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Vec3 MeanColour(const Picture& picture, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, picture.width), y1 = std::min(y1, picture.height);
    Vec3 sum(0);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) sum += Vec3(picture.At(x, y));
    return n ? sum / float(n) : sum;
}

}  // namespace engine::ui::testing

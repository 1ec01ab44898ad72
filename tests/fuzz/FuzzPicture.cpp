// A downloaded picture: its header read, then decoded as the game decodes one, within the decode
// budget. The header must never be read past its bytes, nor say a size the decoder then disagrees with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/Texture.h"
#include "engine/ui/PictureHeader.h"
#include "engine/ui/Sprite.h"
#include "tests/fuzz/FuzzLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const engine::ui::PictureHeader header = engine::ui::PictureHeader::Read(data, size);
    const engine::render::TexturePtr texture = engine::ui::Sprite::DecodeTexture(data, size, "Net");
    // A picture is decoded only after its header was read as a PNG or JPEG of that size.
    if (!texture) return 0;
    if (header.format == engine::ui::PictureHeader::Format::Unknown) std::abort();
    if (header.width != 0 &&
        (uint32_t(texture->Width()) != header.width || uint32_t(texture->Height()) != header.height))
        std::abort();
    return 0;
}

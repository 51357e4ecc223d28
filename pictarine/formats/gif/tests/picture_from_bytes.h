// A GIF picture loaded from the bytes a test built.
#pragma once

#include "gif/gif_picture.h"

#include "forms/streams.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gif_test {

inline std::unique_ptr<TGifPicture> LoadPicture(const std::vector<uint8_t>& bytes)
{
    auto p = std::make_unique<TGifPicture>();
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    s.SetPosition(0);
    p->LoadFromStream(s);
    return p;
}

}   // namespace gif_test

// The encoded picture files of assets/, turned into byte arrays by the build (embed_pictures.cmake).
#pragma once

#include <cstddef>

extern const unsigned char kEmbeddedLogoPng[];
extern const std::size_t kEmbeddedLogoPngSize;
extern const unsigned char kEmbeddedPortraitJpeg[];
extern const std::size_t kEmbeddedPortraitJpegSize;

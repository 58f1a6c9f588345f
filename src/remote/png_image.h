// A small PNG writer for pictures the module draws itself (the phone page's icons): 8-bit RGB,
// compressed with deflate's fixed codes and back references, which every PNG reader takes.
#pragma once

#include <cstdint>
#include <string>

// `rgb` holds `height` rows of `width` pixels, three bytes each, top row first.
std::string EncodePng(int width, int height, const std::string& rgb);

// A zlib stream (RFC 1950) of `raw`, deflated with the fixed Huffman codes (RFC 1951).
std::string ZlibCompress(const std::string& raw);

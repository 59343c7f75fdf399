/*
 * Reads an image file into an entry address and a list of segments, and copies those segments into
 * memory. read_image loads the whole file and passes it to parse_image, which checks each length
 * and address before using it; load_image relies on those checks and makes none itself. A failed
 * parse can leave out partly filled, so its contents count only when the result is true.
 */
#include "image.h"

#include <fstream>
#include <iterator>

namespace ksim {

namespace {

constexpr uint32_t image_version = 1;

struct reader {
    const std::vector<uint8_t> &bytes;
    size_t pos = 0;
    bool u32(uint32_t &v) {
        // pos never passes the end, so the subtraction cannot wrap. The value is little-endian: 00
        // 80 00 00 reads as $8000.
        if (bytes.size() - pos < 4) return false;
        v = bytes[pos] | bytes[pos + 1] << 8 | bytes[pos + 2] << 16 | uint32_t(bytes[pos + 3]) << 24;
        pos += 4;
        return true;
    }
};

}  // namespace

bool parse_image(const std::vector<uint8_t> &bytes, image &out, std::string &error) {
    reader in{bytes};
    if (bytes.size() < 4 || bytes[0] != 'K' || bytes[1] != 'I' || bytes[2] != 'M' || bytes[3] != 'G') {
        error = "not an image file (bad magic)";
        return false;
    }
    in.pos = 4;
    uint32_t version, count;
    if (!in.u32(version) || !in.u32(out.entry) || !in.u32(count)) {
        error = "truncated image header";
        return false;
    }
    if (version != image_version) {
        error = "unsupported image version " + std::to_string(version);
        return false;
    }
    if (out.entry >= memory_size) {
        error = "entry address out of range";
        return false;
    }
    out.segments.clear();
    for (uint32_t i = 0; i < count; ++i) {
        segment seg;
        uint32_t length;
        if (!in.u32(seg.address) || !in.u32(length)) {
            error = "truncated image: segment " + std::to_string(i) + " header missing";
            return false;
        }
        if (bytes.size() - in.pos < length) {
            error = "truncated image: segment " + std::to_string(i) + " is cut short";
            return false;
        }
        // Testing the address first keeps the subtraction from wrapping. At $FFFF00 a length of
        // $100 still fits and $101 is refused.
        if (seg.address >= memory_size || length > memory_size - seg.address) {
            error = "segment " + std::to_string(i) + " lies outside the 16 MiB memory";
            return false;
        }
        seg.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(in.pos),
                         bytes.begin() + static_cast<std::ptrdiff_t>(in.pos + length));
        in.pos += length;
        out.segments.push_back(std::move(seg));
    }
    // The segment count has to account for the whole file, so leftover bytes mean the two
    // disagree.
    if (in.pos != bytes.size()) {
        error = "trailing bytes after the last segment";
        return false;
    }
    return true;
}

bool read_image(const std::string &path, image &out, std::string &error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open file";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = path + ": read error";
        return false;
    }
    if (!parse_image(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void load_image(machine &m, const image &img) {
    // Segments are copied in file order, so where two overlap the later one wins.
    for (const segment &seg : img.segments)
        for (size_t i = 0; i < seg.bytes.size(); ++i) m.memory[seg.address + i] = seg.bytes[i];
}

}  // namespace ksim

// The image loader: well-formed files load as laid out, damaged ones are refused with a message.
#include <gtest/gtest.h>

#include "image.h"
#include "program.h"

namespace {

using namespace ksim;
using ksim_test::image_file;

// Builds image files in memory, parses them and checks either the loaded contents or the exact
// error text. Damaged files are derived from one good image by changing, cutting or adding bytes,
// or built with a segment that does not fit. The last test goes through real files, where
// read_image puts the path before the parser's message.
TEST(Image, LoadsSegmentsAtTheirAddresses) {
    std::vector<uint8_t> bytes = image_file(0x012345, {{0x010000, {1, 2, 3}}, {0xFFFFFE, {9, 8}}});
    image img;
    std::string error;
    ASSERT_TRUE(parse_image(bytes, img, error)) << error;
    EXPECT_EQ(img.entry, 0x012345u);
    machine m;
    load_image(m, img);
    EXPECT_EQ(m.memory[0x010002], 3);
    EXPECT_EQ(m.memory[0xFFFFFF], 8);
    EXPECT_EQ(m.memory[0x010003], 0);
}

struct bad_image {
    const char *what;
    std::vector<uint8_t> bytes;
    const char *message;
};

// Works on a copy, so good stays intact for the other cases.
std::vector<uint8_t> with_byte(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> extended(std::vector<uint8_t> bytes) {
    bytes.push_back(0);
    return bytes;
}

// 28 bytes: a 16-byte header (version at 4, entry at 8, count at 12), an 8-byte segment header
// (address at 16, length at 20) and 4 bytes of code. The offsets in the table below rely on this
// layout.
const std::vector<uint8_t> good = image_file(0x010000, {{0x010000, {0xEA, 0xEA, 0xEA, 0xEA}}});

TEST(Image, RejectsDamagedFiles) {
    // Setting byte 11 makes the entry $01010000, past 24 bits. Setting byte 23 makes the length
    // $FF000004, which is reported as cut short, not as outside memory. Three bytes from $FFFFFE
    // run one byte past the end.
    const bad_image cases[] = {
        {"empty", {}, "not an image file (bad magic)"},
        {"wrong magic", with_byte(good, 0, 'X'), "not an image file (bad magic)"},
        {"header cut", cut(good, 10), "truncated image header"},
        {"version 2", with_byte(good, 4, 2), "unsupported image version 2"},
        {"entry past 16 MiB", with_byte(good, 11, 1), "entry address out of range"},
        {"segment header cut", cut(good, 20), "truncated image: segment 0 header missing"},
        {"segment bytes cut", cut(good, 26), "truncated image: segment 0 is cut short"},
        {"segment count too big", with_byte(good, 12, 2), "truncated image: segment 1 header missing"},
        {"segment past the end of memory", image_file(0, {{0xFFFFFE, {1, 2, 3}}}),
         "segment 0 lies outside the 16 MiB memory"},
        {"huge length", with_byte(good, 23, 0xFF), "truncated image: segment 0 is cut short"},
        {"trailing bytes", extended(good), "trailing bytes after the last segment"},
    };
    for (const bad_image &c : cases) {
        image img;
        std::string error;
        EXPECT_FALSE(parse_image(c.bytes, img, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
}

TEST(Image, ReadErrorsNameTheFile) {
    image img;
    std::string error;
    std::string dir = ksim_test::temp_dir();
    EXPECT_FALSE(read_image(dir + "/missing.img", img, error));
    EXPECT_EQ(error, dir + "/missing.img: cannot open file");
    // Shorter than the magic itself, so it fails like a wrong one.
    ksim_test::write_file(dir + "/bad.img", {'K', 'I', 'M'});
    EXPECT_FALSE(read_image(dir + "/bad.img", img, error));
    EXPECT_EQ(error, dir + "/bad.img: not an image file (bad magic)");
}

}  // namespace

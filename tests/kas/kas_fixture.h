// Helpers for the assembler and linker tests: assemble and link sources held in strings.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "assemble.h"
#include "link.h"

namespace kas_test {

struct linked {
    bool ok = false;
    std::vector<std::string> messages;
    kas::linked_image image;

    // Byte at a 24-bit address (0 where no segment covers it).
    uint8_t byte(uint32_t address) const {
        for (const kas::segment &s : image.segments)
            if (address >= s.address && address - s.address < s.bytes.size()) return s.bytes[address - s.address];
        return 0;
    }
    std::vector<uint8_t> bytes(uint32_t address, size_t n) const {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < n; ++i) out.push_back(byte(address + static_cast<uint32_t>(i)));
        return out;
    }
    // Address of a symbol in the map, or -1.
    long address(const std::string &name) const {
        for (const kas::map_entry &e : image.symbols)
            if (e.name == name) return e.address;
        return -1;
    }
    std::string first_message() const { return messages.empty() ? "" : messages.front(); }
};

inline linked link_sources(const std::vector<std::pair<std::string, std::string>> &files,
                           const std::string &entry = "__start") {
    linked out;
    kas::diagnostics diag;
    std::vector<kas::object> objects;
    for (const auto &[name, text] : files) objects.push_back(kas::assemble(name, text, diag));
    if (!diag.failed()) out.image = kas::link(objects, entry, diag);
    out.ok = !diag.failed();
    out.messages = diag.messages;
    return out;
}

// One file whose entry is at the start of a text section; `body` follows the label.
inline linked link_one(const std::string &body, const std::string &extra = "") {
    return link_sources({{"t.asm", "\tsection\ttext\n\tglobal\t__start\n__start:\n" + body + "\n" + extra}});
}

// The code bytes of link_one: the text section starts the far area at $010000.
inline std::vector<uint8_t> code_of(const std::string &body, size_t n, const std::string &extra = "") {
    linked l = link_one(body, extra);
    if (!l.ok) return {};
    return l.bytes(0x010000, n);
}

}  // namespace kas_test

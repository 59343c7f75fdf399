/*
 * Attributes executed cycles to functions by address and prints the totals. read_symbol_map must
 * succeed first, because it sorts the functions and sizes the parallel cycles vector that charge
 * indexes. charge then picks the nearest function start at or below each address and remembers it
 * for the next call, and print_profile ranks the slots that received cycles.
 */
#include "profile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace ksim {

namespace {

bool is_text_section(const std::string &name) {
    auto starts = [&](const char *prefix) { return name.rfind(prefix, 0) == 0; };
    return name == "text" || name == "code" || starts("text.") || starts("code.") ||
           starts("DONTMERGE_text.");
}

bool parse_address(const std::string &word, uint32_t &address) {
    // Exactly six digits are required, upper case only. On failure `address` may hold a partial
    // value.
    if (word.size() != 6) return false;
    address = 0;
    for (char c : word) {
        int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (digit < 0) return false;
        address = address << 4 | static_cast<uint32_t>(digit);
    }
    return true;
}

}  // namespace

bool read_symbol_map(const std::string &path, profile &out, std::string &error) {
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot open file";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string addr, name, section, extra;
        symbol sym;
        // A fourth word is an error too. Lines of other sections are checked as well, since the
        // section filter comes later.
        if (!(words >> addr >> name >> section) || (words >> extra) || !parse_address(addr, sym.address)) {
            error = path + ":" + std::to_string(number) + ": expected 'AAAAAA name section'";
            return false;
        }
        sym.name = name;
        if (is_text_section(section)) out.functions.push_back(std::move(sym));
    }
    // Symbols with equal addresses keep their file order, and charge then credits the last of
    // them.
    std::stable_sort(out.functions.begin(), out.functions.end(),
                     [](const symbol &a, const symbol &b) { return a.address < b.address; });
    out.cycles.assign(out.functions.size() + 1, 0);
    // The extra slot's index means that no function is cached yet.
    out.last = out.functions.size();
    return true;
}

void charge(profile &p, uint32_t address, uint64_t cycles) {
    const size_t none = p.functions.size();
    size_t i = p.last;
    // A function reaches up to the next start, and the last one has no upper end. With starts
    // $8000 and $8100, $8050 stays in the first.
    bool inside = i < none && p.functions[i].address <= address &&
                  (i + 1 == none || address < p.functions[i + 1].address);
    if (!inside) {
        auto after = std::upper_bound(p.functions.begin(), p.functions.end(), address,
                                      [](uint32_t a, const symbol &s) { return a < s.address; });
        // upper_bound gives the first start above the address, so the owner is one before it. An
        // address below the first start has no owner.
        i = after == p.functions.begin() ? none : static_cast<size_t>(after - p.functions.begin()) - 1;
        p.last = i;
    }
    p.cycles[i] += cycles;
}

void print_profile(const profile &p, std::FILE *to) {
    uint64_t total = 0;
    std::vector<size_t> order;
    for (size_t i = 0; i < p.cycles.size(); ++i) {
        // The share is taken of all charged cycles, including those outside functions.
        total += p.cycles[i];
        if (p.cycles[i]) order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return p.cycles[a] > p.cycles[b]; });
    std::fprintf(to, "%14s %7s  %s\n", "cycles", "share", "function");
    for (size_t i : order) {
        const char *name = i < p.functions.size() ? p.functions[i].name.c_str() : "(outside functions)";
        double share = total ? 100.0 * static_cast<double>(p.cycles[i]) / static_cast<double>(total) : 0.0;
        std::fprintf(to, "%14llu %6.2f%%  %s\n", static_cast<unsigned long long>(p.cycles[i]), share, name);
    }
}

}  // namespace ksim

// The linker. Sections are kept when the entry (or a `needs` symbol) reaches them, placed by
// kind and distance, and then every recorded field gets its value.
#include "link.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "instruction.h"

namespace kas {

namespace {

// The memory map of docs/platform.md.
constexpr uint32_t zpage_end = 0x100;
// Near sections are placed from here up to the end of bank 0. stack_init lies below, so they do
// not cover the initial stack address.
constexpr uint32_t near_start = 0x4300;
// Also serves as the exclusive limit of bank 0 and as the first address of bank 1.
constexpr uint32_t bank_size = 0x10000;
constexpr uint32_t memory_end = 0x1000000;
constexpr uint32_t stack_init = 0x41FF;
// The last address itself, one below memory_end, which is an exclusive limit.
constexpr uint32_t heap_end = 0xFFFFFF;

// place() must give each of these names its value; one added here alone would keep the 0 set by
// the constructor.
const char *const linker_symbol_names[] = {"__DBR_init", "__bss_start", "__bss_end", "__stack_init",
                                           "__heap_start", "__heap_end"};

// Rounds v up to a multiple of a: 0x4301 with a = 4 gives 0x4304. a must not be 0, and v + a - 1
// must fit in 32 bits.
uint32_t align_up(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

// Where a symbol is defined. For a linker symbol obj and sec stay -1, so test linker before
// indexing kept or base.
struct location {
    int obj = -1, sec = -1;
    uint32_t offset = 0;
    bool linker = false;
};

struct section_ref {
    int obj, sec;
};

// State of one link run. kept and base run parallel to the sections of each object, and base holds
// real addresses once place() has run. The steps depend on each other in the order link() calls
// them: globals, live sections, addresses, fields, output.
struct linker {
    std::vector<object> &objs;
    diagnostics &diag;
    std::map<std::string, int> globals;  // defined global symbol -> object
    std::map<std::string, int64_t> linker_values;
    std::vector<std::vector<bool>> kept;
    std::vector<std::vector<uint32_t>> base;
    std::set<std::string> reported;
    linked_image image;

    linker(std::vector<object> &o, diagnostics &d) : objs(o), diag(d) {
        // The names are entered before their values exist so that resolve() accepts them while
        // mark_live() is running.
        for (const char *name : linker_symbol_names) linker_values[name] = 0;
        for (const object &obj : objs) {
            kept.emplace_back(obj.sections.size(), false);
            base.emplace_back(obj.sections.size(), 0);
        }
    }

    section &sec(section_ref r) { return objs[r.obj].sections[r.sec]; }

    void collect_globals() {
        for (size_t o = 0; o < objs.size(); ++o) {
            const object &obj = objs[o];
            for (const std::string &name : obj.globals) {
                auto def = obj.symbols.find(name);
                // A name listed as global but not defined in this object is passed over; it does
                // not count as a definition.
                if (def == obj.symbols.end()) continue;
                // emplace keeps the first definition, so a later one is reported against it and
                // does not replace it.
                auto [it, fresh] = globals.emplace(name, static_cast<int>(o));
                if (!fresh) {
                    const object &first = objs[it->second];
                    diag.error(obj.file, def->second.line,
                               "duplicate symbol '" + name + "' (first defined at " + first.file + ":" +
                                   std::to_string(first.symbols.at(name).line) + ")");
                }
            }
        }
    }

    // An object's own symbols come first, then globals of other objects, then linker symbols. A
    // private label therefore hides a global of the same name elsewhere, and a program that
    // exports __heap_start overrides the linker's value.
    std::optional<location> resolve(int o, const std::string &name) const {
        const object &obj = objs[o];
        auto local = obj.symbols.find(name);
        if (local == obj.symbols.end()) {
            auto g = globals.find(name);
            if (g != globals.end()) {
                const symbol_def &d = objs[g->second].symbols.at(name);
                return location{g->second, d.section, d.offset, false};
            }
            if (linker_values.count(name)) return location{-1, -1, 0, true};
            return std::nullopt;
        }
        return location{o, local->second.section, local->second.offset, false};
    }

    void undefined(const std::string &file, int line, const std::string &name) {
        // A name used several times on one line, for example by two fields, is reported once.
        std::string key = file + ":" + std::to_string(line) + ":" + name;
        if (reported.insert(key).second) diag.error(file, line, "undefined symbol '" + name + "'");
    }

    // ---- dead-section removal ----

    void keep(std::vector<section_ref> &work, const location &loc) {
        // Marking before queueing means a section enters the work list at most once, so sections
        // that refer to each other do not loop forever.
        if (loc.linker || loc.sec < 0 || kept[loc.obj][loc.sec]) return;
        kept[loc.obj][loc.sec] = true;
        work.push_back({loc.obj, loc.sec});
    }

    // An exported definition is preferred; failing that, the first object that has the name
    // privately supplies the entry.
    std::optional<location> find_entry(const std::string &entry) const {
        auto g = globals.find(entry);
        if (g != globals.end()) return resolve(g->second, entry);
        for (size_t o = 0; o < objs.size(); ++o)
            if (objs[o].symbols.count(entry)) return resolve(static_cast<int>(o), entry);
        return std::nullopt;
    }

    std::optional<location> mark_live(const std::string &entry) {
        std::vector<section_ref> work;
        std::optional<location> start = find_entry(entry);
        if (!start || start->linker) diag.error("entry symbol '" + entry + "' is not defined");
        else keep(work, *start);
        // The needs of every object are roots, even if nothing else in that object is reached.
        for (size_t o = 0; o < objs.size(); ++o)
            for (const auto &[name, line] : objs[o].needs) {
                auto loc = resolve(static_cast<int>(o), name);
                if (!loc) undefined(objs[o].file, line, name);
                else keep(work, *loc);
            }
        // Follows references until no new section turns up. Names are resolved from the object
        // that holds the field, since private labels differ between objects. Undefined symbols are
        // collected rather than ending the walk, so one run reports them all.
        while (!work.empty()) {
            section_ref r = work.back();
            work.pop_back();
            for (const fixup &f : sec(r).fixups) {
                std::vector<std::string> names;
                collect_symbols(f.value, names);
                for (const std::string &name : names) {
                    auto loc = resolve(r.obj, name);
                    if (!loc) undefined(objs[r.obj].file, f.line, name);
                    else keep(work, *loc);
                }
            }
        }
        return start;
    }

    // ---- placement ----

    std::vector<section_ref> kept_where(const std::function<bool(const section &)> &pred) {
        // The result is in object order, then section order within the object. The placement
        // functions keep this order, so the order of the inputs decides the layout.
        std::vector<section_ref> out;
        for (size_t o = 0; o < objs.size(); ++o)
            for (size_t s = 0; s < objs[o].sections.size(); ++s)
                if (kept[o][s] && pred(objs[o].sections[s])) out.push_back({static_cast<int>(o), static_cast<int>(s)});
        return out;
    }

    void overflow(section_ref r, const std::string &what) {
        const section &s = sec(r);
        diag.error(objs[r.obj].file, s.line, "section '" + s.name + "' (" + std::to_string(s.size) + " bytes) " + what);
    }

    // Places sections one after another from cursor up to limit (exclusive).
    uint32_t place_run(const std::vector<section_ref> &list, uint32_t cursor, uint32_t limit, const char *what) {
        for (section_ref r : list) {
            const section &s = sec(r);
            uint32_t at = align_up(cursor, s.align);
            // The sum is taken in 64 bits so that a huge size cannot wrap round and seem to fit. A
            // section that does not fit leaves cursor alone, so the ones after it are still tried
            // and reported too.
            if (static_cast<uint64_t>(at) + s.size > limit) {
                overflow(r, what);
                continue;
            }
            base[r.obj][r.sec] = at;
            cursor = at + s.size;
        }
        return cursor;
    }

    // Far sections and code never cross a bank boundary; huge data may.
    uint32_t place_far(const std::vector<section_ref> &list, uint32_t cursor) {
        for (section_ref r : list) {
            const section &s = sec(r);
            uint32_t at = align_up(cursor, s.align);
            if (s.dist != distance::huge || s.kind == section_kind::text) {  // code never crosses
                if (s.size > bank_size) {
                    overflow(r, "is larger than a bank");
                    continue;
                }
                // Moves to the next bank when the section would cross: 0x20 bytes at 0x01FFF0 go
                // to 0x020000, while 0x10 bytes fill the bank exactly and stay. The size test
                // above ensures that the section fits in a single bank.
                if ((at & 0xFFFF) + s.size > bank_size) at = align_up((at | 0xFFFF) + 1, s.align);
            }
            if (static_cast<uint64_t>(at) + s.size > memory_end) {
                overflow(r, "does not fit in memory");
                continue;
            }
            base[r.obj][r.sec] = at;
            cursor = at + s.size;
        }
        return cursor;
    }

    // Whether the sections fit one after another from cursor below limit.
    bool fits_run(const std::vector<section_ref> &list, uint64_t cursor, uint64_t limit) {
        for (section_ref r : list) {
            uint64_t a = sec(r).align;
            // Repeats the arithmetic of place_run in 64 bits without setting base or reporting
            // errors, so place_bss can try a layout before choosing it.
            cursor = (cursor + a - 1) / a * a + sec(r).size;
            if (cursor > limit) return false;
        }
        return true;
    }

    // Size of the sections packed from an address aligned to their largest alignment.
    uint32_t packed_size(const std::vector<section_ref> &list, uint32_t &max_align) {
        uint64_t size = 0;
        max_align = 1;
        for (section_ref r : list) {
            // Capping size at memory_end keeps align_up within 32 bits. Sizes 3 and 4 with
            // alignments 1 and 4 pack to 8 bytes, with max_align 4.
            size = align_up(static_cast<uint32_t>(std::min<uint64_t>(size, memory_end)), sec(r).align) +
                   static_cast<uint64_t>(sec(r).size);
            max_align = std::max(max_align, sec(r).align);
        }
        return static_cast<uint32_t>(std::min<uint64_t>(size, memory_end));
    }

    // near = false selects every other distance, huge included.
    static std::function<bool(const section &)> of_kind(section_kind k, bool near) {
        return [k, near](const section &s) { return s.kind == k && (s.dist == distance::near) == near; };
    }

    // All bss sections form one range: in bank 0 after the near data when they fit; otherwise
    // near bss ends at the top of bank 0 and the rest follows from bank 1 on, so the range stays
    // contiguous while near objects stay in the data bank. Returns the end of the range.
    uint32_t place_bss(uint32_t near, uint32_t &bss_start) {
        auto near_bss = kept_where(of_kind(section_kind::bss, true));
        auto far_bss = kept_where(of_kind(section_kind::bss, false));
        // Near sections go first, so they stay lowest in the range and next to the near data.
        std::vector<section_ref> all_bss = near_bss;
        all_bss.insert(all_bss.end(), far_bss.begin(), far_bss.end());
        bss_start = near;
        if (fits_run(all_bss, near, bank_size)) {
            uint32_t end = place_run(all_bss, near, bank_size, "overflows bank 0 (the near area)");
            // Skips padding in front of the first section: with near at 0x4321 and an alignment of
            // 16, the range starts at 0x4330.
            if (!all_bss.empty()) bss_start = base[all_bss.front().obj][all_bss.front().sec];
            return end;
        }
        uint32_t near_align = 1;
        uint32_t size = packed_size(near_bss, near_align);
        // Rounds down to the largest alignment, so the run ends at or just below 0x10000: 6 bytes
        // aligned to 4 start at 0xFFF8 and leave a gap of 2. A size above one bank gives 0, which
        // is below near and so takes the error branch.
        uint32_t start = size > bank_size ? 0 : (bank_size - size) / near_align * near_align;
        if (start < near) {
            for (section_ref r : near_bss) overflow(r, "overflows bank 0 (the near area)");
        } else {
            place_run(near_bss, start, bank_size, "overflows bank 0 (the near area)");
        }
        // Without near bss the range begins at bank 1, where the far bss is placed.
        bss_start = near_bss.empty() || start < near ? bank_size : start;
        return place_far(far_bss, bank_size);
    }

    // Each group starts where the one before it ended, so the order matters: near text, rodata and
    // data, then bss, then far text, rodata and data. The direct page has its own range. Sections
    // that do not fit are reported and the rest are still placed.
    void place() {
        place_run(kept_where([](const section &s) { return s.kind == section_kind::zpage; }), 0, zpage_end,
                  "does not fit in the direct page ($00-$FF)");
        uint32_t near = near_start;
        for (section_kind k : {section_kind::text, section_kind::rodata, section_kind::data})
            near = place_run(kept_where(of_kind(k, true)), near, bank_size, "overflows bank 0 (the near area)");
        uint32_t bss_start = near;
        uint32_t bss_end = place_bss(near, bss_start);
        // Far sections start in bank 1 even if bss ends in bank 0; when bss runs past bank 0 they
        // follow it.
        uint32_t far = bss_end >= bank_size ? bss_end : bank_size;
        for (section_kind k : {section_kind::text, section_kind::rodata, section_kind::data})
            far = place_far(kept_where(of_kind(k, false)), far);

        linker_values["__DBR_init"] = 0;
        linker_values["__bss_start"] = bss_start;
        linker_values["__bss_end"] = std::max(bss_start, bss_end);
        linker_values["__stack_init"] = stack_init;
        // The heap begins right after the last far section, or at 0x010000 when bank 0 holds
        // everything.
        linker_values["__heap_start"] = far;
        linker_values["__heap_end"] = heap_end;
    }

    // ---- fields ----

    std::optional<int64_t> address_of(int o, const std::string &name) const {
        // Gives final addresses, so it must not be used before place() has filled base and
        // linker_values.
        auto loc = resolve(o, name);
        if (!loc) return std::nullopt;
        if (loc->linker) return linker_values.at(name);
        return static_cast<int64_t>(base[loc->obj][loc->sec]) + loc->offset;
    }

    void apply_fields() {
        for (size_t o = 0; o < objs.size(); ++o) {
            int oi = static_cast<int>(o);
            // Each object gets its own lookup, because a private label has to be found in the
            // object that uses it.
            symbol_lookup lookup = [this, oi](const std::string &n) { return address_of(oi, n); };
            for (size_t s = 0; s < objs[o].sections.size(); ++s) {
                if (!kept[o][s]) continue;
                section &sc = objs[o].sections[s];
                for (const fixup &f : sc.fixups) {
                    // `*` means the start of the instruction, not the position of the field inside
                    // it.
                    uint32_t here = base[o][s] + f.insn_start;
                    bool overflow = false;
                    auto value = evaluate(f.value, lookup, here, nullptr, &overflow);
                    if (!value) continue;  // reported as undefined already
                    if (overflow) {
                        diag.error(objs[o].file, f.line, overflow_message());
                        continue;
                    }
                    field_value v;
                    v.value = *value;
                    v.symbolic = has_symbols(f.value);
                    v.selector = has_selector(f.value);
                    v.displacement = f.displacement;
                    v.insn_start = here;
                    // The end is rebuilt from the instruction's length and wraps within the bank:
                    // a 2-byte instruction at 0x01FFFF ends at 0x010001.
                    v.insn_end = (here & 0xFF0000) | ((here + (f.insn_end - f.insn_start)) & 0xFFFF);
                    // Writes into the caller's object, so the sections no longer hold their
                    // unlinked bytes after this.
                    std::string err = store_field(sc.bytes, f.offset, f.kind, v);
                    if (!err.empty()) diag.error(objs[o].file, f.line, err);
                }
            }
        }
    }

    // ---- output ----

    void collect_segments() {
        // bss takes up addresses but contributes no segment. Empty sections are dropped, as they
        // would yield segments without bytes.
        auto list = kept_where([](const section &s) { return s.kind != section_kind::bss && s.size > 0; });
        // kept_where returns input order, not address order, and the merging below compares each
        // section with just the segment before it.
        std::stable_sort(list.begin(), list.end(), [this](section_ref a, section_ref b) {
            return base[a.obj][a.sec] < base[b.obj][b.sec];
        });
        for (section_ref r : list) {
            uint32_t at = base[r.obj][r.sec];
            const section &s = sec(r);
            if (!image.segments.empty()) {
                segment &last = image.segments.back();
                // Joins sections that touch: 0x20 bytes at 0x4300 and a section at 0x4320 become
                // one segment. An alignment gap starts a new segment, so padding is not stored.
                if (last.address + last.bytes.size() == at) {
                    last.bytes.insert(last.bytes.end(), s.bytes.begin(), s.bytes.end());
                    continue;
                }
            }
            image.segments.push_back({at, s.bytes});
        }
    }

    void collect_map() {
        for (size_t o = 0; o < objs.size(); ++o) {
            const object &obj = objs[o];
            for (const auto &[name, def] : obj.symbols) {
                // Leaves out symbols of removed sections, whose base was not assigned, and local
                // labels, whose qualified names contain an '@'.
                if (!kept[o][def.section] || name.find('@') != std::string::npos) continue;
                bool exported = obj.globals.count(name) && globals.count(name) && globals.at(name) == static_cast<int>(o);
                // A private symbol is listed if it stands at the start of its section; private
                // labels further inside are left out.
                if (!exported && def.offset != 0) continue;
                image.symbols.push_back({base[o][def.section] + def.offset, name, obj.sections[def.section].name});
            }
        }
        // A global of the same name overrides the linker symbol in resolve(), so the map lists
        // that one instead.
        for (const char *name : linker_symbol_names)
            if (!globals.count(name))
                image.symbols.push_back({static_cast<uint32_t>(linker_values[name]), name, "(linker)"});
        // The sort is stable, so at equal addresses object symbols keep input order and come
        // before linker symbols.
        std::stable_sort(image.symbols.begin(), image.symbols.end(),
                         [](const map_entry &a, const map_entry &b) { return a.address < b.address; });
    }
};

// Least significant byte first, whatever the host: 0x4300 is written as 00 43 00 00.
void put32(std::vector<uint8_t> &out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

// Returns an empty image on failure, with the reasons in diag. The checks between steps matter:
// placement needs a resolved set of sections, and fields need valid addresses. Errors already in
// diag when link() is called also stop it at the first check.
linked_image link(std::vector<object> &objects, const std::string &entry, diagnostics &diag) {
    linker l(objects, diag);
    l.collect_globals();
    std::optional<location> start = l.mark_live(entry);
    if (diag.failed()) return {};
    l.place();
    if (diag.failed()) return {};
    l.apply_fields();
    if (diag.failed()) return {};
    // start holds a value here, because a missing entry was reported in mark_live() and link() has
    // already returned.
    l.image.entry = static_cast<uint32_t>(l.base[start->obj][start->sec] + start->offset);
    // Copies the section bytes, so it has to come after apply_fields().
    l.collect_segments();
    l.collect_map();
    return std::move(l.image);
}

// A 16-byte header, then for each segment its address, its length and its bytes, all numbers in 32
// bits. One segment of 3 bytes makes a file of 16 + 8 + 3 = 27 bytes.
std::vector<uint8_t> image_file(const linked_image &image) {
    std::vector<uint8_t> out = {'K', 'I', 'M', 'G'};
    put32(out, 1);
    put32(out, image.entry);
    put32(out, static_cast<uint32_t>(image.segments.size()));
    for (const segment &s : image.segments) {
        put32(out, s.address);
        put32(out, static_cast<uint32_t>(s.bytes.size()));
        out.insert(out.end(), s.bytes.begin(), s.bytes.end());
    }
    return out;
}

// One line per symbol in the order of image.symbols, which link() has sorted by address. The mask
// keeps addresses to six digits, so 0x4300 prints as 004300 and the columns line up.
std::string map_file(const linked_image &image) {
    std::string out;
    char addr[16];
    for (const map_entry &e : image.symbols) {
        std::snprintf(addr, sizeof addr, "%06X", e.address & 0xFFFFFF);
        out += std::string(addr) + " " + e.name + " " + e.section + "\n";
    }
    return out;
}

}  // namespace kas

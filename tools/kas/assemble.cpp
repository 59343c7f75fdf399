// The assembler: two passes over one file. The first collects what sizes operands (zero-page
// symbols, constants); the second lays out sections and records the fields the linker fills.
#include "assemble.h"

#include <set>

#include "instruction.h"
#include "syntax.h"

namespace kas {

namespace {

// 2^24 bytes, as much as a 24-bit address can reach. grow keeps section sizes within it, and
// reserve checks its operand against it before narrowing.
constexpr uint32_t max_section_size = 0x1000000;

// Blank lines are kept because the passes derive line numbers from the index. The loop also runs
// when start equals the size, so "a\n" gives "a" and an empty line, and empty text gives one empty
// line. The results are views into text, which must outlive them.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Pieces of a comma-separated list, split outside quotes and brackets.
std::vector<std::string_view> split_list(std::string_view s) {
    std::vector<std::string_view> items;
    int depth = 0;
    char quote = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            // Skips the escaped character, so \" inside a string does not end it.
            if (c == '\\') ++i;
            else if (c == quote) quote = 0;
        } else if (c == '"') {
            quote = c;
        } else if (c == '\'' && i + 2 < s.size() && s[i + 2] == '\'') {
            // Jumps over a one-character literal, so the comma in ',' is not a separator: `',',5`
            // gives two items, `','` and `5`.
            i += 2;
        } else if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 0) {
            items.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    // The last piece is added even when empty. An empty list therefore gives one empty item and a
    // trailing comma gives an empty last one, and callers have to reject those.
    items.push_back(trim(s.substr(start)));
    return items;
}

// Names starting with @ are refused because they mean something only together with the label
// before them. Constants and the symbol lists of global, needs and zpage accept plain names only.
bool is_plain_symbol(std::string_view s) {
    if (s.empty() || !is_symbol_start(s[0]) || s[0] == '@') return false;
    for (char c : s)
        if (!is_symbol_char(c)) return false;
    return true;
}

// A quoted string with C escapes; false on a malformed one.
bool unquote(std::string_view s, std::string &out) {
    // The length test comes first because a lone quote is both the front and the back character.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        if (c == '"') return false;
        if (c == '\\') {
            // A backslash just before the closing quote has nothing to escape. In `"a\"` it is at
            // index 2 of 4, and 2 + 2 reaches the size. On failure, out may already hold the
            // characters before this point.
            if (i + 2 >= s.size()) return false;
            char e = s[++i];
            switch (e) {
            case 'n': c = '\n'; break;
            case 't': c = '\t'; break;
            case 'r': c = '\r'; break;
            case '0': c = '\0'; break;
            case '\\': case '"': case '\'': c = e; break;
            default: return false;
            }
        }
        out += c;
    }
    return true;
}

// ok stays false until the whole operand has been read, so an early return reports a malformed
// one.
struct section_operand {
    std::string name, attrs;
    bool ok = false;
};

// Accepts a name, quoted or bare, with optional attributes after a comma, also quoted or bare:
// `"mine","adrw"` gives mine and adrw. A bare name ends at a comma or blank, and a quoted one has
// no escapes. A comma with nothing after it is allowed.
section_operand parse_section_operand(std::string_view text) {
    section_operand out;
    std::string_view t = trim(text);
    size_t end;
    if (!t.empty() && t[0] == '"') {
        end = t.find('"', 1);
        if (end == std::string_view::npos) return out;
        out.name = std::string(t.substr(1, end - 1));
        ++end;
    } else {
        end = 0;
        while (end < t.size() && t[end] != ',' && t[end] != ' ' && t[end] != '\t') ++end;
        out.name = std::string(t.substr(0, end));
    }
    if (out.name.empty()) return out;
    std::string_view rest = trim(t.substr(end));
    if (!rest.empty()) {
        if (rest[0] != ',') return out;
        rest = trim(rest.substr(1));
        if (!rest.empty() && rest[0] == '"') {
            if (rest.size() < 2 || rest.back() != '"') return out;
            rest = rest.substr(1, rest.size() - 2);
        }
        out.attrs = std::string(rest);
    }
    out.ok = true;
    return out;
}

// Leaves kind untouched when the word is not known. section_type_of relies on this to keep the
// default and go on to the attributes.
bool kind_named(std::string_view word, section_kind &kind) {
    std::string w = lower(word);
    if (w == "text" || w == "code") kind = section_kind::text;
    else if (w == "rodata") kind = section_kind::rodata;
    else if (w == "data") kind = section_kind::data;
    else if (w == "bss") kind = section_kind::bss;
    else if (w == "zpage") kind = section_kind::zpage;
    else return false;
    return true;
}

bool distance_named(std::string_view word, distance &dist) {
    std::string w = lower(word);
    if (w == "near") dist = distance::near;
    else if (w == "far") dist = distance::far;
    else if (w == "huge") dist = distance::huge;
    else return false;
    return true;
}

}  // namespace

// The name decides first: its first dotted part gives the kind and the second may give the
// distance, so "text.far.foo" is far text. Attributes are looked at only when the first part names
// no kind. With the DONTMERGE_ prefix the name must supply both, otherwise ok becomes false.
section_type section_type_of(const std::string &name, const std::string &attrs) {
    section_type t;
    std::string_view n = name;
    const std::string_view marker = "DONTMERGE_";
    bool compiled = n.substr(0, marker.size()) == marker;
    if (compiled) n.remove_prefix(marker.size());
    size_t dot = n.find('.');
    std::string_view first = n.substr(0, dot);
    if (kind_named(first, t.kind)) {
        if (dot != std::string_view::npos) {
            std::string_view second = n.substr(dot + 1);
            second = second.substr(0, second.find('.'));
            // An unknown second part, as in "data.foo", is no error: dist_given stays false and
            // settle_kinds chooses the distance later.
            t.dist_given = distance_named(second, t.dist);
        }
        if (compiled && !t.dist_given) t.ok = false;
        return t;
    }
    if (compiled) {
        t.ok = false;
        return t;
    }
    // The order of the tests matters because attribute letters combine. "aurw" is bss since u is
    // tested before w, "adrw" is data, and "adr" matches no letter and falls to rodata. Empty
    // attributes leave the kind at its default.
    std::string a = lower(attrs);
    if (a.find('z') != std::string::npos) t.kind = section_kind::zpage;
    else if (a.find('u') != std::string::npos) t.kind = section_kind::bss;
    else if (a.find('c') != std::string::npos || a.find('x') != std::string::npos) t.kind = section_kind::text;
    else if (a.find('w') != std::string::npos) t.kind = section_kind::data;
    else if (!a.empty()) t.kind = section_kind::rodata;
    return t;
}

namespace {

// State for one file. prescan fills zpage_names and the constants, pass2 reads them and builds
// obj, and settle_kinds completes the sections. file and diag are references, so both must outlive
// this object.
struct assembler {
    const std::string &file;
    diagnostics &diag;
    object obj;
    std::vector<source_line> lines;
    // Collected over the whole file before any instruction is sized, so an operand may name a
    // zero-page symbol defined further down.
    std::set<std::string> zpage_names;
    std::map<std::string, int64_t> constants;
    // Written together with constants, so a name found there has its line here for the duplicate
    // message.
    std::map<std::string, int> constant_lines;
    // Maps a name to an index and not to a pointer, because obj.sections may move its elements
    // when it grows.
    std::map<std::string, int> section_index;
    // -1 until the first section is opened, by a directive or by cur().
    int current = -1;
    // Accumulator and index width, wide at the start. They change in the order of the text, not of
    // execution, and a new section or label does not reset them.
    bool m16 = true, x16 = true;
    // The last label without @. It is put in front of @ labels, which lets different routines
    // reuse the same local name.
    std::string scope;
    // Counts from 1. Both passes set it before handling a line, since error() and the recorded
    // definitions take the line from here.
    int line_no = 0;

    assembler(const std::string &f, diagnostics &d) : file(f), diag(d) { obj.file = f; }

    void error(const std::string &message) { diag.error(file, line_no, message); }

    // ---- pass 1 ----

    void define_constant(const source_line &line) {
        if (!is_plain_symbol(line.constant)) return error("bad constant name '" + line.constant + "'");
        expr_parse p = parse_expr(line.operand, scope);
        if (!p.ok || p.end != line.operand.size())
            return error(p.ok ? "unexpected '" + line.operand.substr(p.end) + "'" : p.error);
        // Only constants defined above this line are in the map yet, so `b = a + 1` placed before
        // `a` fails and names a as the missing symbol. Labels have no values in this pass either.
        substitute_constants(p.value, constants);
        std::string missing;
        bool overflow = false;
        auto v = evaluate(p.value, nullptr, 0, &missing, &overflow);
        if (!v) return error("constant '" + line.constant + "' needs a value known here ('" + missing + "')");
        if (overflow) return error(overflow_message());
        if (constants.count(line.constant))
            return error("duplicate symbol '" + line.constant + "' (first defined at line " +
                         std::to_string(constant_lines[line.constant]) + ")");
        constants[line.constant] = *v;
        constant_lines[line.constant] = line_no;
    }

    // Follows section changes only far enough to know whether labels lie in zero page. It lays out
    // nothing, so the offsets of labels are left to pass2.
    void prescan() {
        section_kind kind = section_kind::unknown;
        for (size_t i = 0; i < lines.size(); ++i) {
            const source_line &line = lines[i];
            line_no = static_cast<int>(i) + 1;
            // Skipped without a message, because pass2 reports the same error and it should appear
            // once.
            if (!line.error.empty()) continue;
            if (!line.constant.empty()) {
                define_constant(line);
                continue;
            }
            // Labels are taken before the directive on the same line, so a label on a `section`
            // line belongs to the section before it, just as in pass2.
            if (kind == section_kind::zpage)
                for (const std::string &l : line.labels) zpage_names.insert(l);
            if (line.op == "zpage") {
                // Bad names are passed over quietly here; zpage_line reports them in pass2.
                for (std::string_view name : split_list(line.operand))
                    if (is_plain_symbol(name)) zpage_names.insert(std::string(name));
            } else if (line.op == "section") {
                section_operand s = parse_section_operand(line.operand);
                kind = s.ok ? section_type_of(s.name, s.attrs).kind : section_kind::unknown;
            }
        }
    }

    // ---- pass 2 ----

    section &cur() {
        // Content before any section directive goes to a section named text. The reference is good
        // only until open_section adds another section, as that may move the vector.
        if (current < 0) open_section("text", "");
        return obj.sections[current];
    }

    void open_section(const std::string &name, const std::string &attrs) {
        // Opening a known section continues at its end. The type from the first opening stands,
        // and attributes given later are ignored.
        auto known = section_index.find(name);
        if (known != section_index.end()) {
            current = known->second;
            return;
        }
        section s;
        s.name = name;
        section_type t = section_type_of(name, attrs);
        // The section is added even after this error, so the lines that follow still have
        // somewhere to go.
        if (!t.ok) error("bad section name '" + name + "'");
        s.kind = t.kind;
        s.dist = t.dist;
        s.dist_given = t.dist_given;
        s.line = line_no;
        obj.sections.push_back(std::move(s));
        current = static_cast<int>(obj.sections.size()) - 1;
        section_index[name] = current;
    }

    void define_label(const std::string &label) {
        // After `loop:`, the label `@1` is stored as "loop@1". Messages still show it as it was
        // written.
        std::string name = label[0] == '@' ? scope + label : label;
        if (label[0] != '@') scope = label;
        // Called before current is used below, since a label may be the first thing in the file
        // and cur() then opens the text section.
        section &s = cur();
        auto it = obj.symbols.find(name);
        // pass2 starts with every accepted constant already known, so a label clashes with a
        // constant even if that constant is defined further down.
        if (it != obj.symbols.end() || constants.count(name)) {
            int first = it != obj.symbols.end() ? it->second.line : constant_lines[name];
            return error("duplicate symbol '" + label + "' (first defined at line " + std::to_string(first) + ")");
        }
        obj.symbols[name] = {current, s.size, line_no};
    }

    bool grow(section &s, uint32_t n) {
        // Written as a subtraction because s.size + n could wrap around in 32 bits. The difference
        // cannot go below zero, as s.size is kept within the limit here.
        if (n > max_section_size - s.size) {
            error("section '" + s.name + "' is larger than 16 MiB");
            return false;
        }
        s.size += n;
        // A bss section tracks only its size. One of unknown kind gets zero bytes for now, and
        // settle_kinds drops them if it turns out to be bss.
        if (s.kind != section_kind::bss) s.bytes.resize(s.size, 0);
        return true;
    }

    // Starts n bytes of code or data at the end of the current section; false in bss.
    bool start_content(uint32_t n, bool code) {
        section &s = cur();
        if (s.kind == section_kind::bss) {
            error(std::string(code ? "instruction" : "initialized data") + " in bss section '" + s.name + "'");
            return false;
        }
        (code ? s.has_code : s.has_data) = true;
        return grow(s, n);
    }

    // Stores the field now when its value is already known, else leaves it to the linker.
    void add_field(fixup f) {
        section &s = cur();
        bool relative = f.kind == field::rel8 || f.kind == field::rel16;
        // A relative field depends on where its instruction ends up, so it waits for the linker
        // even when its target is a plain number. The exception is an operand that already is a
        // displacement. Any other field without symbols is stored at once, so range errors appear
        // during assembly.
        if (!has_symbols(f.value) && (!relative || f.displacement)) {
            field_value v;
            bool overflow = false;
            v.value = evaluate(f.value, nullptr, 0, nullptr, &overflow).value_or(0);
            if (overflow) return error(overflow_message());
            v.selector = has_selector(f.value);
            v.displacement = f.displacement;
            // The bytes exist already because callers run start_content first. A nonempty result
            // is the error text.
            std::string err = store_field(s.bytes, f.offset, f.kind, v);
            if (!err.empty()) error(err);
            return;
        }
        f.line = line_no;
        s.fixups.push_back(std::move(f));
    }

    std::optional<expr> operand_expr(std::string_view text) {
        // Parses text as one whole expression, so anything left over is an error. By pass2 the
        // constants of the whole file are known, and an operand may use one that is defined below
        // it.
        expr_parse p = parse_expr(text, scope);
        if (!p.ok) return error(p.error), std::nullopt;
        if (p.end != text.size()) return error("unexpected '" + std::string(text.substr(p.end)) + "'"), std::nullopt;
        substitute_constants(p.value, constants);
        return std::move(p.value);
    }

    // No symbol table is passed to evaluate, so labels do not count as constants here, not even
    // the difference of two in one section. what begins the message, as in "the size must be a
    // constant".
    std::optional<int64_t> constant_operand(const std::string &text, const char *what) {
        auto e = operand_expr(text);
        if (!e) return std::nullopt;
        bool overflow = false;
        auto v = evaluate(*e, nullptr, 0, nullptr, &overflow);
        if (!v) error(std::string(what) + " must be a constant");
        if (v && overflow) return error(overflow_message()), std::nullopt;
        return v;
    }

    void instruction(const source_line &line) {
        operand_parse p = parse_operand(line.operand, scope);
        if (!p.ok) return error("bad operand '" + line.operand + "': " + p.error);
        // Done before planning, because the size of an instruction can depend on the value of its
        // operand and a constant must count as the number it stands for.
        substitute_constants(p.op.value, constants);
        substitute_constants(p.op.second, constants);
        sizing ctx;
        ctx.m16 = m16;
        ctx.x16 = x16;
        ctx.is_zpage = [this](const std::string &n) { return zpage_names.count(n) > 0; };
        instruction_plan plan;
        std::string err = plan_instruction(line.op, p.op, ctx, plan);
        if (!err.empty()) return error(err);
        uint32_t start = cur().size;
        // Makes room for the whole instruction, filled with zeros, before the opcode and fields go
        // in. A field left to the linker therefore reads as zero until then.
        if (!start_content(plan.size, true)) return;
        cur().bytes[start] = plan.opcode;
        for (const field_plan &fp : plan.fields) {
            fixup f;
            // fp.at counts from the opcode, while fixup offsets count from the start of the
            // section. For a 3-byte instruction at 10 with a field at 1, offset is 11, insn_start
            // 10 and insn_end 13.
            f.offset = start + fp.at;
            f.kind = fp.kind;
            f.value = *fp.value;
            f.insn_start = start;
            f.insn_end = start + plan.size;
            f.displacement = plan.displacement;
            add_field(std::move(f));
        }
    }

    // Items are emitted one after another, and the first bad one stops the line while earlier ones
    // stay. A string is allowed only with byte items and gets no terminator: `db "ab",0` makes
    // three bytes.
    void data(const source_line &line, field kind) {
        if (line.operand.empty()) return error("'" + line.op + "' needs at least one value");
        for (std::string_view item : split_list(line.operand)) {
            if (!item.empty() && item[0] == '"') {
                std::string text;
                if (kind != field::data8 || !unquote(item, text)) return error("bad string " + std::string(item));
                uint32_t start = cur().size;
                if (!start_content(static_cast<uint32_t>(text.size()), false)) return;
                for (size_t i = 0; i < text.size(); ++i) cur().bytes[start + i] = static_cast<uint8_t>(text[i]);
                continue;
            }
            // `>e` marks the address of a far object: the item holds all of
            // its 24 bits, which is what a plain expression gives anyway.
            if (!item.empty() && item[0] == '>') item.remove_prefix(1);
            // Parsed before the section grows, so an item that does not parse takes no space.
            auto e = operand_expr(item);
            if (!e) return;
            uint32_t start = cur().size;
            if (!start_content(field_width(kind), false)) return;
            fixup f;
            f.offset = start;
            f.kind = kind;
            f.value = std::move(*e);
            f.insn_start = start;
            f.insn_end = start + field_width(kind);
            add_field(std::move(f));
        }
    }

    void reserve(const source_line &line) {
        auto n = constant_operand(line.operand, "the size");
        if (!n) return;
        // Checked while still 64 bits wide, because the cast below would turn a negative or huge
        // value into a plausible size.
        if (*n < 0 || *n > max_section_size) return error("bad size " + std::to_string(*n));
        // Goes straight to grow and not through start_content, so reserving works in bss and does
        // not mark the section as holding data.
        grow(cur(), static_cast<uint32_t>(*n));
    }

    // The operand is an exponent: `align 2` means 4 bytes. Padding consists of zero bytes, in code
    // as well.
    void align(const source_line &line) {
        auto n = constant_operand(line.operand, "the alignment");
        if (!n) return;
        if (*n < 0 || *n > 16) return error("bad alignment " + std::to_string(*n) + " (the operand is a power of 2)");
        section &s = cur();
        uint32_t bytes = 1u << *n;
        // The section keeps the largest alignment asked for, without which the padding inside it
        // would mean nothing once it is placed.
        if (bytes > s.align) s.align = bytes;
        // With 4 bytes and a size of 5 the padding is 3. The outer remainder turns a full 4 into 0
        // when the size is already aligned.
        uint32_t pad = (bytes - s.size % bytes) % bytes;
        grow(s, pad);
    }

    // A needed symbol is made global as well, and its line is kept with it. Names before a bad one
    // in the list remain recorded.
    void names(const source_line &line, bool needs) {
        if (line.operand.empty()) return error("'" + line.op + "' needs a symbol");
        for (std::string_view n : split_list(line.operand)) {
            if (!is_plain_symbol(n)) return error("bad symbol '" + std::string(n) + "'");
            std::string name(n);
            obj.globals.insert(name);
            if (needs) obj.needs.emplace_back(name, line_no);
        }
    }

    // Emits no code. It only tells the sizing of later instructions which widths to assume, so the
    // program must switch the processor itself.
    void width(const source_line &line) {
        if (!line.operand.empty()) return error("'" + line.op + "' takes no operand");
        if (line.op == "a8") m16 = false;
        else if (line.op == "a16") m16 = true;
        else if (line.op == "x8") x16 = false;
        else x16 = true;
    }

    void section_line(const source_line &line) {
        section_operand s = parse_section_operand(line.operand);
        if (!s.ok) return error("bad section operand '" + line.operand + "'");
        open_section(s.name, s.attrs);
    }

    // The names were collected by prescan, so all that is left is to report the bad ones.
    void zpage_line(const source_line &line) {
        for (std::string_view n : split_list(line.operand))
            if (!is_plain_symbol(n)) return error("bad symbol '" + std::string(n) + "'");
    }

    using handler = void (*)(assembler &, const source_line &);

    // The directives and what each does.
    static const std::map<std::string, handler, std::less<>> &directives() {
        // Built once, on the first call, and shared by later assemblers. The lambdas capture
        // nothing, which lets them convert to plain function pointers; the assembler comes in as
        // an argument.
        static const std::map<std::string, handler, std::less<>> table = {
            {"section", [](assembler &a, const source_line &l) { a.section_line(l); }},
            {"global", [](assembler &a, const source_line &l) { a.names(l, false); }},
            {"needs", [](assembler &a, const source_line &l) { a.names(l, true); }},
            {"zpage", [](assembler &a, const source_line &l) { a.zpage_line(l); }},
            {"db", [](assembler &a, const source_line &l) { a.data(l, field::data8); }},
            {"dw", [](assembler &a, const source_line &l) { a.data(l, field::data16); }},
            {"word", [](assembler &a, const source_line &l) { a.data(l, field::data16); }},
            {"addr", [](assembler &a, const source_line &l) { a.data(l, field::data24); }},
            {"dd", [](assembler &a, const source_line &l) { a.data(l, field::data32); }},
            {"dq", [](assembler &a, const source_line &l) { a.data(l, field::data64); }},
            {"reserve", [](assembler &a, const source_line &l) { a.reserve(l); }},
            {"space", [](assembler &a, const source_line &l) { a.reserve(l); }},
            {"align", [](assembler &a, const source_line &l) { a.align(l); }},
            {"a8", [](assembler &a, const source_line &l) { a.width(l); }},
            {"a16", [](assembler &a, const source_line &l) { a.width(l); }},
            {"x8", [](assembler &a, const source_line &l) { a.width(l); }},
            {"x16", [](assembler &a, const source_line &l) { a.width(l); }},
        };
        return table;
    }

    void statement(const source_line &line) {
        // Directives are looked up first, so one would hide a mnemonic of the same name.
        auto d = directives().find(line.op);
        if (d != directives().end()) d->second(*this, line);
        else if (is_mnemonic(line.op)) instruction(line);
        else error("unknown mnemonic '" + line.op + "'");
    }

    void pass2() {
        scope.clear();
        for (size_t i = 0; i < lines.size(); ++i) {
            const source_line &line = lines[i];
            line_no = static_cast<int>(i) + 1;
            if (!line.error.empty()) {
                error(line.error);
                continue;
            }
            if (!line.constant.empty()) continue;
            // Labels come before the statement and so get the offset at which it starts. In `x:
            // align 2` the label x lies before the padding, not after it.
            for (const std::string &label : line.labels) define_label(label);
            if (!line.op.empty()) statement(line);
        }
    }

    // Sections whose name did not tell their kind take it from their contents.
    void settle_kinds() {
        // Has to run after pass2, when has_code and has_data are final. A section of unknown kind
        // holding both becomes text; one with only reserved space becomes bss, loses its zero
        // bytes and keeps its size.
        for (section &s : obj.sections) {
            if (s.kind == section_kind::unknown) {
                s.kind = s.has_code ? section_kind::text : s.has_data ? section_kind::data : section_kind::bss;
                if (s.kind == section_kind::bss) s.bytes.clear();
            }
            // Uses the kind settled just above, so the order matters. Text defaults to far and
            // everything else to near, unless the name gave a distance.
            if (!s.dist_given) s.dist = s.kind == section_kind::text ? distance::far : distance::near;
        }
    }
};

}  // namespace

// The order of the three steps is fixed: pass2 needs the names and constants from prescan, and
// settle_kinds needs the contents from pass2. An object comes back even after errors, so the
// caller has to ask diag whether it is usable.
object assemble(const std::string &file, std::string_view text, diagnostics &diag) {
    assembler a(file, diag);
    for (std::string_view line : split_lines(text)) a.lines.push_back(split_line(line));
    a.prescan();
    a.pass2();
    a.settle_kinds();
    // obj is a member and not a local variable, so without the explicit move it would be copied.
    return std::move(a.obj);
}

}  // namespace kas

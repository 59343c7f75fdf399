// Whole functions compiled without and with the optimizer and then run by a
// small IC interpreter: every optimizing mask must compute what the
// unoptimized code computes.  The interpreter knows integers, pointers into
// its own memory, branches and returns; functions with calls are not run.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../common/front_end_test.h"
#include "frontend/declaration_symbols.h"
#include "frontend/statements.h"
#include "frontend/token_stream.h"
#include "ic/scratch.h"
#include "opt/opt.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace {

// ---- the interpreter --------------------------------------------------------------------
// An address is region * 65536 + offset.  Region 1 is the frame, where the
// automatic variables lie at their offsets (so that two variables sharing a
// slot really share it); every other variable has a region of its own.
constexpr uint64_t REGION = 65536;
// Executes an IC list on byte memory, a register map and one condition value. run() repeats
// step(), which reads operands with value() and writes results with assign(); these two decide
// between memory and registers, so the operations need not know where a variable lives. The first
// failure stops the run. Addresses start at 65536, so they survive just in pointers wider than 16
// bits.
struct interpreter {
  std::map<const var_desc *, int> ids;
  // Region 0 is empty, so a null pointer or a small integer used as an address fails the bounds
  // check. The frame is filled with a pattern other than 0, which makes reads of unset variables
  // show up.
  std::vector<std::vector<uint8_t>> memory{{}, std::vector<uint8_t>(REGION, 0xa5)};
  std::map<int, uint64_t> regs;
  // The last comparison as -1, 0 or 1, tested by the branches that follow it.
  int cc = 0;
  bool failed = false;
  std::string why;
  uint64_t returned = 0;
  bool has_returned = false;

  // Keeps the first reason, because later failures usually follow from it. The current step still
  // runs to its end, so callers go on with a harmless value such as 0.
  void fail(const std::string &w) {
    if (!failed) why = w;
    failed = true;
  }
  // The save slots of registers around calls get regions of their own:
  // the unoptimized code may give one a slot that a later temporary reuses.
  std::set<const var_desc *> save_slots;
  // Frame addresses apply to automatic and register variables inside a function with an offset of
  // 0 or more. The rest go through the region map in base().
  bool in_frame(const var_desc *v) const {
    if (save_slots.count(v)) return false;
    return (v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER) && v->offset >= 0 && v->nesting > 0;
  }
  // The address of byte 0 of v.
  uint64_t base(const var_desc *v) {
    if (in_frame(v)) return REGION + uint64_t(v->offset);
    auto it = ids.find(v);
    if (it != ids.end()) return uint64_t(it->second) * REGION;
    // The next free index becomes the region number. The first variable outside the frame gets
    // region 2, so its byte 0 has the address 131072.
    int n = int(memory.size());
    ids[v] = n;
    memory.push_back(std::vector<uint8_t>(REGION, 0xa5));  // uninitialised memory is not 0
    if (v->clist && v->vtyp)  // a static object starts with its initializer
      for (int64_t i = 0; i < type_size(v->vtyp) && i < int64_t(REGION); i++) {
        uint8_t byte = 0;
        if (initializer_byte(v->vtyp, v->clist, i, &byte)) memory.back()[size_t(i)] = byte;
      }
    return uint64_t(n) * REGION;
  }
  uint64_t load(uint64_t address, int64_t size) {
    size_t n = address / REGION, off = address % REGION;
    // Besides unknown regions this rejects an access that starts inside a region and runs past its
    // end, which would otherwise read beyond the vector.
    if (n == 0 || n >= memory.size() || off + size_t(size) > REGION) {
      fail("bad load");
      return 0;
    }
    uint64_t v = 0;
    // Memory is little endian, so the bytes are collected from the highest address down: 0x34
    // followed by 0x12 reads as 0x1234. Partial accesses, such as a char pointer into an int,
    // depend on store() using the same order.
    for (int64_t i = size - 1; i >= 0; i--) v = (v << 8) | memory[n][off + size_t(i)];
    return v;
  }
  void store(uint64_t address, int64_t size, uint64_t v) {
    size_t n = address / REGION, off = address % REGION;
    if (n == 0 || n >= memory.size() || off + size_t(size) > REGION) {
      fail("bad store");
      return;
    }
    for (int64_t i = 0; i < size; i++, v >>= 8) memory[n][off + size_t(i)] = uint8_t(v);
  }
  static int64_t bytes(int typf) {
    int c = type_code_of(typf);
    return c <= MAX_TYPE ? sizetab[c] : 0;
  }
  // A full 8 bytes need no mask, and shifting by 64 to build one would be undefined.
  static uint64_t masked(uint64_t v, int64_t size) { return size >= 8 ? v : v & ((uint64_t{1} << (8 * size)) - 1); }
  // Values travel as raw bits, and this gives them their sign. For an int of 2 bytes 0xfffe
  // becomes 0xfffe ^ 0x8000 = 0x7ffe, and minus 0x8000 that is -2. Unsigned and pointer values are
  // returned unchanged, so they must have been masked before.
  static int64_t extended(uint64_t v, int typf) {
    int64_t size = bytes(typf);
    if ((typf & Q_UNSIGNED) || is_pointer_code(type_code_of(typf)) || size >= 8) return int64_t(v);
    uint64_t sign = uint64_t{1} << (8 * size - 1);
    v = masked(v, size);
    return int64_t((v ^ sign) - sign);
  }

  // Address of a memory operand (a variable or what a pointer points to).
  uint64_t address(const operand &o) {
    if (o.flags & DREFOBJ) {
      // Without the flag the operand describes the pointer itself. Its value, read at the width of
      // the pointer variable or of the register, is the address wanted.
      operand p = o;
      p.flags &= ~DREFOBJ;
      int64_t ps = (p.flags & OP_VAR) && !(p.flags & OP_REG) ? type_size(p.v->vtyp) : regsize[p.reg];
      return value(p, ps);
    }
    if (!(o.flags & OP_VAR)) {
      fail("no memory operand");
      return 0;
    }
    // The constant part of a variable operand is a byte offset into it, for a struct member or a
    // fixed array index.
    return base(o.v) + uint64_t(o.val.vmax);
  }
  uint64_t value(const operand &o, int64_t size, int typf = 0) {
    // DREFOBJ is part of the test because a dereferenced constant is an address to load from, not
    // a value, and has to reach the last line. The constant is cut to the size asked for, so -1 in
    // 2 bytes is 0xffff.
    if ((o.flags & (OP_CONST | DREFOBJ)) == OP_CONST) return masked(read_constant_as(o.val, typf).u, size);
    if ((o.flags & (OP_VAR | VARADR)) == (OP_VAR | VARADR)) return base(o.v) + uint64_t(o.val.vmax);
    if ((o.flags & OP_REG) && !(o.flags & OP_VAR) && !(o.flags & DREFOBJ)) return masked(regs[o.reg], size);
    if (held_by_allocator(o)) return masked(regs[o.reg], size);
    return load(address(o), size);
  }
  // A variable that the global allocator keeps in a register lives only
  // there (its memory is stale until a save), unlike a variable bound to
  // its register, which lives in both.
  static bool held_by_allocator(const operand &o) {
    // A variable bound to a register has that register in its own reg field. An operand that names
    // another one was therefore placed there by the allocator.
    return (o.flags & (OP_VAR | OP_REG | DREFOBJ)) == (OP_VAR | OP_REG) && o.v && o.v->reg != o.reg;
  }
  void assign(const operand &o, int64_t size, uint64_t v) {
    if (held_by_allocator(o)) {
      regs[o.reg] = masked(v, size);
      return;
    }
    // A plain register operand ends here. A variable bound to its register goes on to the store
    // below, so later reads may use either place.
    if ((o.flags & OP_REG) && !(o.flags & DREFOBJ)) {
      regs[o.reg] = masked(v, size);  // a variable bound to a register lives in both
      if (!(o.flags & OP_VAR)) return;
    }
    // The operand names just the memory here although the variable also has a register, so the
    // register copy is refreshed to keep both equal.
    if ((o.flags & (OP_VAR | DREFOBJ)) == OP_VAR && o.v->reg > 0) regs[o.v->reg] = masked(v, size);
    store(address(o), size, v);
  }

  // Calls of the runtime's integer routines: arguments in their registers.
  uint64_t pending_return = 0;
  void call(const IC *p) {
    const runtime_routine *r = p->q1.v ? find_runtime_routine(p->q1.v->identifier) : nullptr;
    // Just routines with two arguments, both in registers, are carried out. Other calls fail with
    // the reason call, which the callers can tell from a wrong result.
    if (!r || r->arg_count != 2 || !r->arg_reg[0] || !r->arg_reg[1]) {
      fail("call");
      return;
    }
    int t = r->arg_type[0];
    uint64_t a = masked(regs[r->arg_reg[0]], bytes(t)), b = masked(regs[r->arg_reg[1]], bytes(t));
    // The operation is recognised by parts of the routine's name. Multiplication comes before the
    // test for zero, as a zero factor is valid, and needs no signed variant because the low bits
    // are the same either way.
    std::string name = r->name;
    bool uns = name.find("uint") != std::string::npos;
    int64_t sa = extended(a, t), sb = extended(b, t);
    if (name.find("mul") != std::string::npos) pending_return = a * b;
    else if (b == 0) fail("division by zero");
    else if (name.find("div") != std::string::npos) pending_return = uns ? a / b : uint64_t(sa / sb);
    else if (name.find("mod") != std::string::npos) pending_return = uns ? a % b : uint64_t(sa % sb);
    else fail("routine " + name);
  }

  // Conversions, address-of and pointer arithmetic describe their first operand with typf2,
  // everything else with typf. The range test relies on the pointer codes lying next to each other
  // in the enumeration.
  static int first_type(const IC *p) {
    return (p->code == IC_CONVERT || p->code == IC_ADDRESS || (p->code >= IC_ADDI2P && p->code <= IC_SUBPFP)) ? p->typf2
                                                                                                             : p->typf;
  }
  // A shift count may be wider or narrower than the value shifted, and a pointer difference has
  // pointers on both sides, so these take typf2. The index in a pointer addition is described by
  // typf.
  static int second_type(const IC *p) {
    return (p->code == IC_LSL || p->code == IC_LSR || p->code == IC_SUBPFP) ? p->typf2 : p->typf;
  }
  // Pointer plus or minus index yields a pointer, hence typf2, while the difference of two
  // pointers is an integer of type typf.
  static int target_type(const IC *p) {
    return (p->code == IC_ADDI2P || p->code == IC_SUBIFP || p->code == IC_ADDRESS) ? p->typf2 : p->typf;
  }

  void move(const IC *p) {
    int64_t size = p->q2.val.vmax;
    // Scalars go through value() and assign() because they may live in registers. Structs, and
    // anything of more than 8 bytes, are copied byte by byte between memory addresses.
    if (size <= 8 && is_scalar_code(type_code_of(p->typf))) {
      assign(p->z, size, value(p->q1, size, p->typf));
      return;
    }
    uint64_t from = address(p->q1), to = address(p->z);
    for (int64_t i = 0; i < size; i++) store(to + uint64_t(i), 1, load(from + uint64_t(i), 1));
  }

  // Works in 64 bits and leaves the cutting to assign(): 0xffff + 1 gives 0x10000, which is stored
  // as 0 in an unsigned of 2 bytes. Right shifts and divisions depend on the upper bits, so they
  // take operands that were masked or sign extended first.
  uint64_t arithmetic(const IC *p, uint64_t a, uint64_t b) {
    int t = p->typf;
    int64_t sa = extended(a, first_type(p)), sb = extended(b, second_type(p));
    bool uns = (t & Q_UNSIGNED) != 0;
    switch (p->code) {
      case IC_OR: return a | b;
      case IC_EOR: return a ^ b;
      case IC_AND: return a & b;
      // Limiting the count to 63 keeps the shift defined in the interpreter itself, whatever count
      // the tested code produces.
      case IC_LSL: return a << (b & 63);
      // An unsigned value is filled with zeros from the left, a signed one with its sign, so -8 >>
      // 1 is -4.
      case IC_LSR: return uns ? masked(a, bytes(t)) >> (b & 63) : uint64_t(sa >> (b & 63));
      case IC_ADD: return a + b;
      case IC_SUB: return a - b;
      case IC_MUL: return a * b;
      case IC_DIV: case IC_MOD:
        // Reported as a failure, since dividing here would bring down the test program instead of
        // one case.
        if (b == 0) {
          fail("division by zero");
          return 0;
        }
        if (uns) return p->code == IC_DIV ? masked(a, bytes(t)) / masked(b, bytes(t)) : masked(a, bytes(t)) % masked(b, bytes(t));
        return uint64_t(p->code == IC_DIV ? sa / sb : sa % sb);
      case IC_NOT: return ~a;
      case IC_NEG: return 0 - a;
      // The index is added with its sign: an int of -1 arrives as 0xffff and has to step back by
      // one, not forward by 65535.
      case IC_ADDI2P: return a + uint64_t(sb);
      case IC_SUBIFP: return a - uint64_t(sb);
      case IC_SUBPFP: return a - b;
      default: fail(std::string("code ") + ic_names[p->code]); return 0;
    }
  }

  bool taken(int code) {
    switch (code) {
      case IC_BEQ: return cc == 0;
      case IC_BNE: return cc != 0;
      case IC_BLT: return cc < 0;
      case IC_BGE: return cc >= 0;
      case IC_BLE: return cc <= 0;
      case IC_BGT: return cc > 0;
      // Reached for the unconditional branch, which ignores cc.
      default: return true;
    }
  }

  void compare(const IC *p) {
    int t = p->typf;
    int64_t size = bytes(t);
    // IC_TEST has one operand and compares it with 0, so the second is not read.
    uint64_t a = value(p->q1, size, t), b = p->code == IC_TEST ? 0 : value(p->q2, size, t);
    // The type decides the order: 0xffff against 1 is greater for an unsigned int but less for a
    // signed one. Pointers compare as unsigned.
    if ((t & Q_UNSIGNED) || is_pointer_code(type_code_of(t))) {
      a = masked(a, size);
      b = masked(b, size);
      cc = a < b ? -1 : a > b;
    } else {
      int64_t x = extended(a, t), y = extended(b, t);
      cc = x < y ? -1 : x > y;
    }
  }

  // Carries out one IC and returns the next one to run; null ends the run. The head of the list is
  // passed along because a branch may go backwards and its label is searched from the start.
  const IC *step(const IC *p, const IC *first) {
    switch (p->code) {
      case IC_NOP: case IC_ALLOCREG: case IC_FREEREG: case IC_LABEL: return p->next;
      case IC_MOVE: move(p); return p->next;
      case IC_MOVEFROMREG: case IC_MOVETOREG: {  // saving a register around a call
        // The register is the source when saving and the target when restoring. Its full size is
        // moved, since the IC speaks of the register and not of the variable in it.
        int r = p->code == IC_MOVEFROMREG ? p->q1.reg : p->z.reg;
        assign(p->z, regsize[r], value(p->q1, regsize[r]));
        return p->next;
      }
      case IC_ADDRESS: assign(p->z, bytes(p->typf2), address(p->q1)); return p->next;
      case IC_CONVERT: {
        uint64_t v = value(p->q1, bytes(p->typf2), p->typf2);
        // Extending by the source type comes first, then assign() cuts to the target: a signed
        // char 0xfe becomes 0xfffe as an int, an unsigned one stays 254.
        assign(p->z, bytes(p->typf), uint64_t(extended(v, p->typf2)));
        return p->next;
      }
      case IC_TEST: case IC_COMPARE: compare(p); return p->next;
      case IC_CALL: call(p); return p->next;
      // Fetches what the preceding call left behind and cuts it to the result type.
      case IC_GETRETURN: assign(p->z, bytes(p->typf), pending_return); return p->next;
      case IC_SETRETURN:
        // Setting the return value does not leave the function. The run continues to the end of
        // the list, and the value set last counts.
        returned = value(p->q1, bytes(p->typf), p->typf);
        has_returned = true;
        return p->next;
      default: break;
    }
    if (is_branch_code(p->code)) {
      if (!taken(p->code)) return p->next;
      for (const IC *q = first; q; q = q->next)
        if (q->code == IC_LABEL && q->typf == p->typf) return q;
      fail("missing label");
      return nullptr;
    }
    // Codes without a target, pushed arguments and floating point are refused by name, so an
    // unsupported list shows as a failure and not as a wrong number.
    if (!p->z.flags || p->code == IC_PUSH || is_float_code(type_code_of(p->typf))) {
      fail(std::string("unsupported ") + ic_names[p->code]);
      return nullptr;
    }
    uint64_t a = value(p->q1, bytes(first_type(p)), first_type(p));
    // Operations with one operand leave q2 empty and get 0, which their calculation does not look
    // at.
    uint64_t b = p->q2.flags ? value(p->q2, bytes(second_type(p)), second_type(p)) : 0;
    assign(p->z, bytes(target_type(p)), arithmetic(p, a, b));
    return p->next;
  }

  void run(const IC *first) {
    // All save slots are collected before the first step, because an address is fixed by
    // in_frame() at every use. Found midway, a slot could be written in the frame and read from
    // its own region.
    for (const IC *p = first; p; p = p->next) {
      if (p->code == IC_MOVEFROMREG && p->z.v) save_slots.insert(p->z.v);
      if (p->code == IC_MOVETOREG && p->q1.v) save_slots.insert(p->q1.v);
    }
    // Bounds the number of steps, so a loop whose exit was compiled wrongly fails as endless
    // instead of hanging the test.
    int budget = 200000;
    for (const IC *p = first; p && !failed; p = step(p, first))
      if (--budget < 0) fail("endless");
  }
};

// ---- running compiled functions ----------------------------------------------------------

struct run_request {
  std::vector<int64_t> arguments;
  int64_t result = 0;
  std::string failure;
  bool ran = false;
};
run_request request;

std::vector<var_desc *> parameters_of(var_desc *function) {
  std::vector<var_desc *> out;
  int count = 0;
  if (function->vtyp && function->vtyp->exact) {
    count = function->vtyp->exact->count;
    const struct_member &last = function->vtyp->exact->members[count - 1];
    // A last member of type void is no parameter and is taken off the count.
    if (count && last.type && type_code_of(last.type->flags) == T_VOID) count--;
  }
  // The parameters are expected to be the first variables of level 1, ahead of the function's own
  // locals, so taking count of them from the front is enough.
  for (var_desc *v = first_var(1); v && int(out.size()) < count; v = v->next) out.push_back(v);
  return out;
}

// Stands in for the code generator: called with the finished IC list of a function, it runs the
// list instead of writing assembler. Every source therefore holds one function, as another would
// overwrite the outcome in request.
void run_function(FILE *, IC *first, var_desc *function, int64_t) {
  interpreter m;
  std::vector<var_desc *> params = parameters_of(function);
  for (size_t i = 0; i < params.size() && i < request.arguments.size(); i++) {
    var_desc *v = params[i];
    uint64_t value = uint64_t(request.arguments[i]);
    // An argument that arrives in a register is put there and into memory as well, because the
    // code may read the parameter from either. A negative reg names the same register by its
    // absolute value.
    if (v->flags & V_REG_PARAMETER) m.regs[v->reg < 0 ? -v->reg : v->reg] = value;
    m.store(m.base(v), type_size(v->vtyp), value);
  }
  m.run(first);
  request.ran = true;
  // Leaving without a return value counts as a failure. Otherwise two broken runs would agree on
  // 0.
  if (!m.failed && !m.has_returned) m.fail("no return value");
  request.failure = m.why;
  const type_desc *rt = function->vtyp->next;
  // The raw bits get the sign of the return type, so 0xffff compares as -1 for an int and as 65535
  // for an unsigned.
  request.result = m.failed ? 0 : interpreter::extended(m.returned, rt ? rt->flags : T_INT);
}

class OptExec : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_front_end_suite(); }
  void SetUp() override { fresh(); }
  // Symbols, hooks and optimizer settings are global, so they are put back for whatever test runs
  // next in the same program. The output file is closed and cleared, and fresh() opens a new one
  // when needed.
  void TearDown() override {
    reset_symbols();
    if (drv.out) std::fclose(drv.out);
    drv.out = nullptr;
    optflags = 0;
    max_opt_passes = 30;
    raus_hook.exit_run = nullptr;
    codegen_hook = code_generator_hooks{};
    diag_reset();
  }
  // Called by SetUp and again for every compilation. The temporary output file is opened once and
  // then kept, while the hook is set each time so that compiled lists reach run_function.
  void fresh() {
    reset_function_compilation();
    noasm_mode = false;
    if (!drv.out) drv.out = std::tmpfile();
    codegen_hook.gen_code = run_function;
  }

  // Compiles the source (one function) under mask and runs it on args.
  run_request run(const std::string &source, int64_t mask, std::vector<int64_t> args, std::string *messages) {
    // Each run compiles the text from scratch, because the optimizer rewrites the list and symbols
    // in place and nothing of one mask may reach the next.
    reset_symbols();
    fresh();
    optflags = mask;
    max_opt_passes = 30;
    // Cleared first, so a source that fails to compile shows ran as false and does not pass on the
    // previous result.
    request = run_request{};
    request.arguments = std::move(args);
    ::testing::internal::CaptureStderr();
    pp_start_unit_text(source.data(), source.size(), "t.c", C99_FEATURES);
    token_stream_start_unit(nullptr, "t.c", nullptr, nullptr);
    set_pragma_handler(handle_pragma);
    next_token();
    enter_file_scope();
    // Compiling the function calls the hook, so request already holds the outcome by the time this
    // returns.
    parse_external_declarations();
    pp_release_unit();
    *messages = ::testing::internal::GetCapturedStderr();
    return request;
  }
};

struct exec_case {
  const char *what;
  const char *source;
  // One argument list per run. There are no expected results, because the run without optimizer
  // supplies them.
  std::vector<std::vector<int64_t>> inputs;
};

// Many inputs sit at the edges of a 16-bit int. For the negation by -1 with -32768, both a * -1
// and a / -1 give 32768, which wraps back to -32768, and their sum wraps to 0; the optimized code
// has to arrive at the same value.
const exec_case exec_cases[] = {
    {"arithmetic identities", "int f(int a, int b) { int x = a + 0; x = x * 1; x = x - 5; x = x + b - b; return x | 0; }",
     {{7, 3}, {-3, 100}}},
    {"negation by -1", "int f(int a) { return a * -1 + a / -1; }", {{9}, {-32768}, {0}}},
    {"shifts", "unsigned f(unsigned a, int s) { return (a << 3) + (a >> 15) + (a >> s); }", {{0x1234, 2}, {0xffff, 1}}},
    {"comparisons with 0, 1 and -1",
     "int f(int a, unsigned u) { int r = 0; if (a >= 1) r += 1; if (a < 1) r += 2; if (u >= 1) r += 4;"
     " if (u < 1) r += 8; if (a > -1) r += 16; if (a <= -1) r += 32; if (u >= 0) r += 64; if (u <= 0) r += 128;"
     " if (u > 0) r += 256; return r; }",
     {{0, 0}, {1, 1}, {-1, 65535}, {5, 2}}},
    {"associativity", "int f(int a) { int t = a + 3; t = t + 4; return (t + 5) + 6; }", {{1}, {32760}}},
    {"self operations", "int f(int a) { int b = a; return (b - b) + (b ^ b) + (a & a); }", {{5}, {-7}}},
    {"loop with dead counter", "int f(int n) { int i = 0, s = 0, dead = 0; while (i < n) { s += i; dead++; i++; } return s; }",
     {{0}, {1}, {10}}},
    {"dead stores to locals", "int f(int a) { int x = 1, y; x = a; y = x + 2; y = a - 1; return y + x; }", {{4}, {-4}}},
    {"post-increment reordering", "int f(int a) { int x = a; int y = x++; int z = x++ + y; return x * 4 + z; }",
     {{2}, {-9}}},
    {"pointer store kept", "int f(int a) { int v = 0; int *p = &v; *p = a; return v; }", {{42}}},
    {"store through pointer into array", "int f(int a) { int arr[4]; int *p = arr; p[2] = a; arr[1] = 3; return p[2] + arr[1]; }",
     {{5}, {-1}}},
    {"struct members", "struct s { char a, b, c, d; int x; };"
     " int f(int k) { struct s v; v.a = 1; v.b = 2; v.c = 3; v.d = 4; v.x = k; return v.a + v.b * 16 + v.d * 256 + v.x; }",
     {{0}, {1000}}},
    {"char arithmetic", "int f(int a) { char c = a; unsigned char u = a; c = c + 1; u = u + 1; return c * 1000 + u; }",
     {{127}, {255}, {-1}}},
    {"long arithmetic", "long f(long a, long b) { long x = a + 0x10000L; x = x - b; return (x << 1) + (x >> 3); }",
     {{100000, 5}, {-7, -70000}}},
    {"range of cases", "int f(int c) { int r = 0; switch (c) { case 3: case 4: case 5: r = 1; break; default: r = 2; } return r; }",
     {{2}, {3}, {4}, {5}, {6}, {-32768}}},
    {"constant conditions", "int f(int a) { int r = a; if (1 > 2) r = 9; if (3 == 3) r += 1; while (0) r++; return r; }",
     {{1}}},
    {"division by powers of two", "unsigned f(unsigned a) { return a / 8 + a % 8 + a * 8; }", {{1234}, {65535}}},
    {"alias through a char pointer",
     "int f(int a) { int x = a; char *p = (char *)&x; p[0] = 7; return x; }", {{0x1234}, {-1}}},
    {"alias through an int pointer in a loop",
     "int f(int n) { int v = 1, i = 0; int *p = &v; while (i++ < n) *p = *p + v; return v; }", {{0}, {3}}},
    {"post-increment through pointers",
     "int f(int a) { int arr[3]; int *p = arr; *p++ = a; *p++ = a + 1; *p = a + 2; return arr[0] + arr[1] * 2 + arr[2] * 4; }",
     {{1}, {-5}}},
    {"global kept at the end", "int g; int f(int a) { g = a; g = g + 1; return 0; }", {{1}}},
    {"sparse cases", "int f(int c) { switch (c) { case 1: case 3: case 5: return 1; case 2: return 2; } return 0; }",
     {{1}, {2}, {3}, {4}, {5}}},
    {"partial struct write", "struct s { int a, b; }; int f(int k) { struct s v, w; v.a = k; v.b = 2; w = v; w.b = 5; return w.a + w.b + v.b; }",
     {{3}}},
    {"unsigned compare chain", "int f(unsigned u) { if (u > 0) { if (u >= 1) return 1; return 2; } return 3; }", {{0}, {1}}},
    {"temporaries of the optimizer beside an inner block's variables",
     "int f(int a) { int arr[2]; int r = 0; arr[0] = a; arr[1] = 3; while (r < 100) { int k = a + 1; int *p = arr; r = k * p[1] + k + r; } return r; }",
     {{5}, {1}}},
    {"scaled index with a constant part",
     "struct t { char a, b, c; }; int f(int i) { struct t s[6]; int k = 0; while (k < 6) { s[k].b = k; k++; } s[i + 1].a = 9; return s[i + 1].b + s[i + 2].b * 10 + s[i + 1].a; }",
     {{0}, {3}}},
    {"unsigned index widened for a pointer",
     "int f(unsigned u) { char buf[8]; char *p = buf; unsigned k = 0; while (k < 8) { buf[k] = k * 3; k++; } return p[u] + p[u + 1]; }",
     {{0}, {5}}},
    {"copies of a constant object",
     "struct s { int a; char b, c; }; static const struct s init = {300, 4, 5};"
     " int f(int x) { struct s v, w; struct s *p = &w; v = init; *p = init; return v.a + v.b + w.c * x + w.a; }",
     {{1}, {7}}},
    {"a store through a pointer read back through the variable",
     "int f(int a) { int x = 0, y; int *p = &x; *p = a; y = x; *p = 6; return y + x; }", {{1}, {-3}}},
    {"a pointer read back through a pointer to it after it changed",
     "int f(int a) { int z = 0, w = 0, r; int *v = &z; int **q = &v; int *t; v = &w; t = *q; *t = a; r = w; *t = 5; return r; }",
     {{3}}},
    {"a pointer changed through a pointer to it",
     "int f(int a) { int z = 0, w = 0; int *v = &z; int **q = &v; *q = &w; *v = a; return w + z * 100; }", {{3}}},
    {"registers across library calls and branches",
     "int f(int n) { int i, s = 0, t = 1; for (i = 0; i < n; i++) { if (i & 1) s += t * i; else t = t * 3 + s; } return s + t; }",
     {{0}, {1}, {7}}},
    {"a variable live across a block with a call",
     "int f(int a) { int x = a + 1; x = x * 5; if (x > 20) x = x / a; x = x + 3; return x * 2; }", {{2}, {9}, {-4}}},
    {"long variables in register pairs",
     "long f(long a, int n) { long t = 1, u = a; while (n-- > 0) { t = t + u; u = u + t; } return t - u; }",
     {{3, 4}, {-70000, 2}}},
    {"convert round trip", "int f(int a) { long l = a; int b = (int)l; char c = (char)a; return b + (int)(long)c; }",
     {{300}, {-200}}},
    // constant propagation
    {"constants agreeing over both arms", "int f(int c) { int x = 5; if (c) x = 5; return x + 1; }", {{0}, {1}}},
    {"constants disagreeing over both arms", "int f(int c) { int x = 5; if (c) x = 6; return x + 1; }", {{0}, {1}}},
    {"a constant changed in a loop", "int f(int n) { int x = 1, i = 0; while (i < n) { x = x + 2; i++; } return x; }",
     {{0}, {3}}},
    {"a constant overwritten in part", "int f(int a) { int x = 0x1234; char *p = (char *)&x; if (a) p[1] = 9; return x; }",
     {{0}, {1}}},
    {"a store through a pointer to a known variable", "int f(int a) { int x = 1, y = 2; int *p = &x; if (a) p = &y; *p = 7; return x * 10 + y; }",
     {{0}, {1}}},
    {"a pointer to a local read back", "int f(int a) { int x = a; int *p = &x; return *p + 1; }", {{4}}},
    {"a static const table", "static const int t[] = {1, 2, 3}; int f(int a) { return t[1] + a; }", {{1}}},
    {"a boolean from a constant", "int f(int a) { _Bool b = -1; b = b + a; return b; }", {{0}, {1}}},
    {"a struct member constant", "struct s { int a, b; }; int f(int k) { struct s v; v.a = 3; v.b = k; v.a = v.a + v.b; return v.a; }",
     {{2}}},
    // copy propagation
    {"a copy used after its source changed", "int f(int a) { int t = a, b; a = a + 1; b = t + a; return b; }", {{3}}},
    {"a copy of a pointer dereferenced", "int f(int a) { int x = a, y = 0; int *p = &x, *q; q = p; y = *q; *q = 2; return y + x; }",
     {{5}}},
    {"copies over a join", "int f(int a, int c) { int t = a; if (c) t = a + 1; return t * 2; }", {{3, 0}, {3, 1}}},
    {"a copy into a loop", "int f(int a, int n) { int t = a, s = 0; while (n-- > 0) { s = s + t; t = s; } return s + t; }",
     {{2, 3}, {1, 0}}},
    {"a value computed in both arms and again after the join",
     "int f(int a, int b) { int r; if (a > b) r = (a ^ b) + 1; else r = (a ^ b) - 1; return r + (a ^ b); }",
     {{3, 5}, {-4, -9}}},
    {"loads through a pointer reused until a store",
     "int f(int a) { int v[2]; int *p = v; int s; v[0] = a; v[1] = 2; s = *p + *p; *p = 5; s += *p; p[1] = s; return s + *p + v[1]; }",
     {{7}, {-3}}},
    {"a loop that computes a value again at its end",
     "int f(int n, int b) { int a = n, s = 0, i = 0; int x = a - b; while (i < 3) { s += a - b; a++; s += a - b; i++; } return s + x; }",
     {{10, 4}, {-2, 3}}},
    {"a value kept across a loop",
     "int f(int a, int b) { int s = 0, i = 0; int x = (a & b) | 1; while (i < 4) { s += (a & b) | 1; i++; } return s + x; }",
     {{6, 3}, {-1, 12}}},
    {"commuted operands of several widths",
     "long f(long a, int c) { char k = c; long x = a + c; long y = c + a; int z = k + 1; int w = 1 + k; return x - y + z * 3 + w; }",
     {{70000, 5}, {-1, 127}}},
    {"a store through a pointer changes the variable read again",
     "int f(int a) { int x = a; int *p = &x; int y = x + 1; int z; *p = 9; z = x + 1; return y * 100 + z; }", {{4}, {-20}}},
};

TEST_F(OptExec, OptimizedCodeComputesWhatUnoptimizedCodeComputes) {
  for (const exec_case &c : exec_cases) {
    SCOPED_TRACE(c.what);
    for (const std::vector<int64_t> &args : c.inputs) {
      std::string messages;
      run_request base = run(c.source, 0, args, &messages);
      // The unoptimized run is the yardstick, so its failures stop the test at once. Those of a
      // single mask are merely recorded, and the remaining masks still run.
      ASSERT_TRUE(base.ran) << messages;
      ASSERT_EQ(base.failure, "") << "unoptimized";
      // The masks range from the bare switch to large combinations: 31 has the five lowest bits
      // set, and 447 has all bits below 512 except 64.
      for (int64_t mask : {OPT_ON, int64_t(31), int64_t(447), int64_t(447 | OPT_POINTS_TO), int64_t(OPT_ON | OPT_DEADCODE)}) {
        SCOPED_TRACE("mask " + std::to_string(mask) + " input " + std::to_string(args[0]));
        run_request r = run(c.source, mask, args, &messages);
        ASSERT_TRUE(r.ran) << messages;
        EXPECT_EQ(r.failure, "");
        EXPECT_EQ(r.result, base.result);
      }
    }
  }
}

// ---- generated functions ----------------------------------------------------------------
// Random straight-line code, branches and counted loops over ints, an
// unsigned, a char, an array and a pointer to them, from a fixed seed.

struct generator {
  uint32_t state;
  explicit generator(uint32_t seed) : state(seed) {}
  uint32_t next() {
    // A linear congruential step that relies on 32-bit wraparound. The low bits of such a sequence
    // repeat quickly, so the result is taken from bits 16 to 30.
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fff;
  }
  // Yields 0 to n - 1; n must be greater than 0.
  int pick(int n) { return int(next() % uint32_t(n)); }

  // Builds an expression without side effects, so a part may be repeated in the text without
  // changing its meaning. The depth falls with each level and ends the recursion.
  std::string value(int depth) {
    static const char *const leaves[] = {"a", "b", "x0", "x1", "x2", "u", "c", "arr[1]", "arr[3]", "*p"};
    if (depth <= 0 || pick(3) == 0) {
      // Gives constants from -2 to 6, which include 0, 1 and -1.
      if (pick(4) == 0) return std::to_string(pick(9) - 2);
      return leaves[pick(10)];
    }
    // Both sides are generated even when the chosen form uses one of them, so each level draws its
    // operands in the same way.
    std::string l = value(depth - 1), r = value(depth - 1);
    switch (pick(12)) {
      case 0: return "(" + l + " + " + r + ")";
      case 1: return "(" + l + " - " + r + ")";
      case 2: return "(" + l + " * " + std::to_string(pick(7) - 1) + ")";
      case 3: return "(" + l + " & " + r + ")";
      case 4: return "(" + l + " | " + r + ")";
      case 5: return "(" + l + " ^ " + r + ")";
      case 6: return "(" + l + " << " + std::to_string(pick(4)) + ")";
      case 7: return "(" + l + " >> " + std::to_string(pick(4)) + ")";
      // The divisor lies between 1 and 5, so generated code never divides by zero.
      case 8: return "(" + l + " / " + std::to_string(pick(5) + 1) + ")";
      case 9: return "(" + l + " < " + r + ")";
      case 10: return "(-(" + l + "))";
      // l and r each appear twice in the text, which leaves equal subexpressions on separate
      // paths.
      default: return "(" + l + " == " + r + " ? " + r + " : " + l + ")";
    }
  }

  std::string statement(int depth, int &loops) {
    static const char *const targets[] = {"x0", "x1", "x2", "u", "c", "arr[0]", "arr[1]", "arr[3]", "*p"};
    // At depth 0 the choice is limited to the first three kinds, plain assignments and moving p,
    // none of which nests further. Otherwise all fifteen are open.
    switch (pick(depth > 0 ? 15 : 3)) {
      case 12: {
        static const char *const places[] = {"&x0", "&x2", "&arr[2]", "arr"};
        // q points to p for the whole function, so this changes p without naming it. Every place
        // offered is an int inside the frame, which keeps later uses of *p valid.
        return std::string("*q = ") + places[pick(4)] + ";";
      }
      case 13: return "**q = " + value(2) + ";";
      case 14: return "x1 = **q + *p;";
      case 10: return "l = l * " + std::to_string(pick(5) + 3) + " + " + value(1) + ";";
      case 11: return "l = (l >> " + std::to_string(pick(9)) + ") ^ " + value(1) + ";";
      case 0: case 1: return std::string(targets[pick(9)]) + " = " + value(3) + ";";
      // Choosing among the first five targets limits the store to the scalar variables.
      case 6: return std::string(targets[pick(5)]) + " = x0++ + " + value(1) + ";";
      case 7:
        // The mask limits the value to 0 to 7. Labels 1 to 3 form a range, 5 stands alone, and the
        // other values skip the switch.
        return "switch (" + value(1) + " & 7) { case 1: case 2: case 3: x2 = x2 + 5; break; case 5: x0 = x1 * x2; }";
      case 8: {
        static const char *const tests[] = {"u >= 1", "u < 1", "u > 0", "u <= 0", "x0 >= 1", "x1 < 1", "x2 > -1"};
        return std::string("if (") + tests[pick(7)] + ") " + statement(depth - 1, loops) + " else cs[" +
               std::to_string(pick(4)) + "] = " + std::to_string(pick(200)) + ";";
      }
      case 9: return "cs[0] = " + std::to_string(pick(100)) + "; cs[1] = " + std::to_string(pick(100)) + ";";
      case 2: {
        static const char *const places[] = {"&x0", "&x1", "&arr[1]", "arr + 2"};
        return std::string("p = ") + places[pick(4)] + ";";
      }
      case 3: return "if (" + value(2) + ") { " + block(depth - 1, loops) + " } else { " + block(depth - 1, loops) + " }";
      case 4: {
        // Two counters are declared in the generated function, so a third loop becomes a simple
        // increment.
        if (loops >= 2) return "x2++;";
        // The number is taken before the body is generated, so a loop nested inside gets the other
        // counter. Counters are not among the targets and p never points to them, so each loop
        // ends after 1 to 4 rounds.
        std::string k = "k" + std::to_string(loops++);
        return k + " = 0; while (" + k + " < " + std::to_string(pick(4) + 1) + ") { " + block(depth - 1, loops) + " " + k +
               "++; }";
      }
      default: return "x1 = x1 + " + std::to_string(pick(3)) + ";";
    }
  }

  std::string block(int depth, int &loops) {
    std::string b;
    for (int i = pick(3) + 1; i > 0; i--) b += statement(depth, loops) + " ";
    return b;
  }

  std::string function() {
    // Starts at 0 for each function and is shared by both blocks of the body, so the limit of two
    // loops holds for the function as a whole.
    int loops = 0;
    std::string body = block(2, loops) + block(2, loops);
    static const char *const results[] = {"x0", "x0 + x1 * 7", "x2 - arr[1]", "u + c", "arr[0] ^ arr[3]", "*p + x1",
                                          "cs[0] + cs[1] * 3 + cs[3]", "(int)(l >> 4) + x0"};
    // Everything but the loop counters is given a value at the start, and those are set right
    // before their loops. The generated code thus has no reads of unset variables that could
    // differ between two runs.
    return "int f(int a, int b) { int x0 = a, x1 = b, x2 = 1, k0, k1; unsigned u = 3; char c = 5; long l = 70000;"
           " int arr[4]; int *p = &x2; int **q = &p; char cs[4]; arr[0] = 1; arr[1] = 2; arr[2] = 3; arr[3] = 4;"
           " cs[0] = 1; cs[1] = 2; cs[2] = 3; cs[3] = 4; " +
           body + "return " + results[pick(8)] + "; }";
  }
};

TEST_F(OptExec, GeneratedFunctionsComputeTheSameOptimizedOrNot) {
  generator g(20261222u);
  int compared = 0;
  for (int n = 0; n < 300; n++) {
    std::string source = g.function();
    SCOPED_TRACE(source);
    // Both arguments lie between -100 and 99 and come from the same sequence as the programs.
    std::vector<int64_t> args = {int64_t(g.pick(200)) - 100, int64_t(g.pick(200)) - 100};
    std::string messages;
    run_request base = run(source, 0, args, &messages);
    // Each generated text must at least compile and reach the interpreter; if one does not, the
    // generator itself is at fault and the messages are shown.
    ASSERT_TRUE(base.ran) << messages;
    if (base.failure != "") continue;  // a routine the interpreter does not know
    compared++;
    for (int64_t mask : {int64_t(31), int64_t(447), int64_t(447 | OPT_POINTS_TO)}) {
      SCOPED_TRACE("mask " + std::to_string(mask));
      // A failure here counts against the optimizer, since the same source has just run to its end
      // without it.
      run_request r = run(source, mask, args, &messages);
      ASSERT_TRUE(r.ran) << messages;
      EXPECT_EQ(r.failure, "");
      EXPECT_EQ(r.result, base.result);
    }
  }
  EXPECT_GE(compared, 250);  // the interpreter runs nearly all of them
}

}  // namespace

// Format strings of printf-like and scanf-like calls: the arguments are
// checked against the conversions, and the call may be redirected to a
// smaller variant of the library function that supports only the features
// the format uses.
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/initlist.h"
#include "supp/types.h"

using namespace typing_detail;

namespace {

// check_format_call finds the literal in the last named parameter's position and walks its text,
// calling scan_conversion at each `%`. One format_scan is shared by the whole walk: its argument
// cursor moves forward as conversions take arguments, while mask and level accumulate what the
// format uses. Only after the walk does redirect read mask or level to pick the replacement name.
// A type mismatch is reported but does not stop the replacement; a wrong number of arguments does
// both.
constexpr int SUSPICIOUS_FORMAT = 214;
constexpr int FORMAT_HAS_ZERO = 215;
constexpr int FLOAT_LEVEL = 7;

// State of one walk over a format. `missing` implies `bad`, but `bad` alone only causes the
// message. `mask` starts at 1, so even a format without conversions gives a nonzero number for the
// reference name.
struct format_scan {
  bool printf_like;
  ArgEntry *next_arg;
  bool bad = false;
  bool missing = false;
  uint64_t mask = 1;
  int level = 0;
};

// The level only rises, so it ends as the highest demand of any conversion, whatever their order.
void raise_level(format_scan &s, int level) {
  if (s.level < level) s.level = level;
}

// Arguments are consumed strictly left to right, so each conversion must call this exactly once
// per argument it uses, or all later checks shift.
const ExprNode *take_argument(format_scan &s) {
  if (!s.next_arg) {
    s.missing = true;
    s.bad = true;
    return nullptr;
  }
  const ExprNode *a = s.next_arg->arg;
  s.next_arg = s.next_arg->next;
  return a;
}

// ptrdiff_t of the memory model: the type of the difference of two default
// data pointers, int for near pointers and long for the wider kinds.
int ptrdiff_code() {
  type_desc *c = make_type(T_CHAR);
  int kind = pointer_kind_of_type(c);
  freetyp(c);
  return kind == T_NPOINTER ? T_INT : T_LONG;
}

// Type code that a length modifier names for integers.
int modifier_code(const std::string &mod) {
  if (mod == "hh") return T_CHAR;
  if (mod == "h") return T_SHORT;
  if (mod == "l") return T_LONG;
  if (mod == "ll" || mod == "j") return T_LLONG;
  if (mod == "z") return type_code_of(target_size_type);
  if (mod == "t") return ptrdiff_code();
  // No modifier, and also "L", counts as int here; the floating conversions look at "L"
  // themselves.
  return T_INT;
}

uint64_t modifier_bit(const std::string &mod) {
  if (mod == "h") return 2;
  // z and t set the long bit only where size_t or ptrdiff_t is long in the current memory model;
  // where they are int they add nothing here.
  if ((mod == "z" || mod == "t" || mod == "l") && modifier_code(mod) == T_LONG) return 4;
  if (mod == "ll" || mod == "j") return 8;
  if (mod == "hh") return 0x800000;
  return 0;
}

const type_desc *pointee(const ExprNode *a) {
  return a && is_pointer_code(code_of(a->ntyp)) ? a->ntyp->next : nullptr;
}

// Types narrower than long are interchangeable, since a variadic call promotes them to int: %hhd
// accepts an int. long and long long must match exactly, so %ld with an int fails. A signed
// constant passes for %u, as in printf("%u", 5).
bool printf_integer_ok(const ExprNode *a, const std::string &mod, bool need_unsigned) {
  int c = code_of(a->ntyp);
  if (!is_integer_code(c)) return false;
  if (need_unsigned && !(a->ntyp->flags & Q_UNSIGNED) && !is_constant(a)) return false;
  int m = modifier_code(mod);
  if (c == T_LONG || m == T_LONG) return c == m;
  if (c == T_LLONG || m == T_LLONG) return c == m;
  return true;
}

// An integer pointee of exactly the size the length modifier names (int
// and short, for instance, are interchangeable where they have one size).
bool integer_of_modifier_size(const type_desc *p, const std::string &mod) {
  int c = code_of(p);
  // The integer test comes first so that only integer codes are used to compare sizes.
  return p && is_integer_code(c) && sizetab[c] == sizetab[modifier_code(mod)];
}

bool printf_argument_ok(char conv, const std::string &mod, const ExprNode *a) {
  int c = code_of(a->ntyp);
  const type_desc *p = pointee(a);
  switch (conv) {
    case 'd': case 'i': case 'o': case 'x': case 'X': case 'c': return printf_integer_ok(a, mod, false);
    case 'u': return printf_integer_ok(a, mod, true);
    case 's': return p && code_of(p) == T_CHAR;
    case 'p': return p && code_of(p) == T_VOID;
    case 'n': return integer_of_modifier_size(p, mod);
    default:  // e E f g G
      if (mod == "L") return c == T_LDOUBLE;
      return c == T_FLOAT || c == T_DOUBLE;
  }
}

// Every scanf argument must be a pointer. Unlike printf, where %f takes float or double, the
// pointee must match exactly: %f needs a float, %lf a double, %Lf a long double.
bool scanf_argument_ok(char conv, const std::string &mod, const ExprNode *a) {
  const type_desc *p = pointee(a);
  if (!p) return false;
  int c = code_of(p);
  switch (conv) {
    case 'd': case 'i': case 'o': case 'n': return integer_of_modifier_size(p, mod);
    case 'u': case 'x': return integer_of_modifier_size(p, mod) && (p->flags & Q_UNSIGNED);
    case 'c': case 's': case '[': return c == T_CHAR;
    case 'p': return is_pointer_code(c) && code_of(p->next) == T_VOID;
    default:  // e f g
      if (mod == "L") return c == T_LDOUBLE;
      if (mod == "l") return c == T_DOUBLE;
      return c == T_FLOAT;
  }
}

uint64_t conversion_bit(char conv) {
  switch (conv) {
    case 'x': return 0x20;
    case 'X': return 0x40;
    case 'd': return 0x80;
    case 'o': return 0x100;
    case 'i': return 0x200;
    case 'u': return 0x400;
    case 's': return 0x800;
    case 'c': return 0x1000;
    case 'n': return 0x4000;
    case 'p': return 0x800000;
    default: return 0;
  }
}

bool is_float_conversion(char c, bool printf_like) {
  // strchr also finds the terminating zero of its string, so a zero character from the format has
  // to be excluded first.
  return c != '\0' && std::strchr(printf_like ? "eEfgG" : "efg", c) != nullptr;
}

bool known_conversion(char c, bool printf_like) {
  return c != '\0' && std::strchr(printf_like ? "diouxXcspn" : "diouxcsnp", c) != nullptr;
}

// One conversion of a format string after its `%`; returns the position after it.
size_t scan_conversion(format_scan &s, const std::string &f, size_t i) {
  bool suppressed = false;
  bool width_seen = false;
  for (; i < f.size(); ++i) {  // flags
    char c = f[i];
    if (c == '-') s.mask |= 0x20000;
    else if (c == '+') s.mask |= 0x80000;
    else if (c == ' ') s.mask |= 0x40000;
    else if (c == '#') s.mask |= 0x8000;
    else if (c == '0') s.mask |= 0x10000 | 0x100000;
    else break;
    raise_level(s, 3);
  }
  for (; i < f.size(); ++i) {  // width, precision, '*'
    char c = f[i];
    if (c >= '0' && c <= '9') {
      if (!width_seen) s.mask |= 0x100000;
      width_seen = true;
    } else if (c == '.') {
      s.mask |= 0x400000;
    } else if (c == '*') {
      // For printf, `*` takes its own argument before the converted value: in "%*d" the first
      // argument is the width, the second the number. For scanf it suppresses the assignment, so
      // no argument is taken at the end.
      if (s.printf_like) {
        s.mask |= 0x200000;
        const ExprNode *a = take_argument(s);
        if (a && (!is_integer_code(code_of(a->ntyp)) || sizetab[code_of(a->ntyp)] > sizetab[T_INT])) s.bad = true;
      } else {
        suppressed = true;
      }
    } else {
      break;
    }
    raise_level(s, 3);
  }
  // One length modifier: hh, ll, or one of h l j z t L.  A further modifier
  // character is taken as the conversion and found unknown.
  std::string mod;
  if (i < f.size() && f[i] != '\0' && std::strchr("hljztL", f[i])) {
    mod += f[i++];
    if ((mod == "h" || mod == "l") && i < f.size() && f[i] == mod[0]) mod += f[i++];
  }
  if (!mod.empty()) raise_level(s, 3);
  if (mod == "j" || mod == "z" || mod == "t") s.mask |= 0x800000;
  // The text ended inside a conversion, as in "100%" or "%5l"; no value argument is taken for it.
  if (i >= f.size()) {
    s.bad = true;
    return i;
  }
  char conv = f[i++];
  if (debug_mask & DEBUG_TYPING) std::printf("format=%c%c\n", mod.empty() ? ' ' : mod.back(), conv);
  // Any conversion needs at least level 1, even `%%`; level 0 is left for plain text.
  raise_level(s, 1);
  if (conv == '%') {
    s.mask |= 0x2000;
    return i;
  }
  if (conv == '[' && !s.printf_like) {
    s.mask |= 0x1000000;
    raise_level(s, 3);
    // A ']' right after '[' or "[^" belongs to the set.
    if (i < f.size() && f[i] == '^') ++i;
    if (i < f.size() && f[i] == ']') ++i;
    while (i < f.size() && f[i] != ']') ++i;
    if (i < f.size()) ++i;
  } else if (is_float_conversion(conv, s.printf_like)) {
    s.mask |= 0x10;
    raise_level(s, FLOAT_LEVEL);
  } else if (known_conversion(conv, s.printf_like)) {
    s.mask |= conversion_bit(conv);
    // Length bits are recorded for integer conversions only; "%ld" adds 0x80 and 4, while "%ln"
    // adds no length bit.
    if (std::strchr("diouxX", conv)) s.mask |= modifier_bit(mod);  // conv is not '\0' here
    if (conv == 'n' || conv == 'p') raise_level(s, 3);
  } else {
    // An unknown conversion takes no argument. One meant for it goes to the next conversion or is
    // left over at the end, which prevents the redirection.
    s.bad = true;
    return i;
  }
  if (suppressed) return i;
  const ExprNode *a = take_argument(s);
  if (!a) return i;
  bool ok = s.printf_like ? printf_argument_ok(conv, mod, a) : scanf_argument_ok(conv, mod, a);
  if (!ok) s.bad = true;
  return i;
}

// The literal handed as the format: a string node, decayed or not.
const ExprNode *format_literal(const ExprNode *a) {
  // A conversion to the parameter's pointer kind leaves the literal below it.
  while (a->kind == IC_CAST && a->left && is_pointer_code(code_of(a->ntyp))) a = a->left;
  if (a->kind == IC_ADDRESS_ARRAY && a->left && a->left->kind == IC_STRING) return a->left;
  return a->kind == IC_STRING ? a : nullptr;
}

// The entry list ends with the literal's own terminator, which is dropped. A zero before that is
// flagged but kept in the text, so scanning goes on past it.
std::string host_text(const ExprNode *lit, bool *zero_inside) {
  std::string s;
  *zero_inside = false;
  for (const InitEntry *e = lit->cl; e; e = e->next) {
    if (!e->next) break;  // the terminating zero
    int c = host_char(static_cast<unsigned char>(e->val.vchar));
    if (c == 0) *zero_inside = true;
    s += static_cast<char>(c);
  }
  return s;
}

// Patches the callee's identifier node in place, looking through an address node from decay. A
// call through any other expression is left alone. Symbol and name must change together.
void redirect_call(ExprNode *call, var_desc *target) {
  ExprNode *fn = call->left;
  ExprNode *id = fn->kind == IC_ADDRESS ? fn->left : fn;
  if (!id || id->kind != IC_IDENTIFIER) return;
  id->o.v = target;
  id->identifier = target->identifier;
  target->flags |= V_USED;
}

void trace_replacement(const std::string &name) {
  if (debug_mask & DEBUG_TYPING) std::printf("repl=%s\n", name.c_str());
}

void redirect(ExprNode *call, var_desc *callee, const format_scan &s) {
  const char *name = callee->identifier;
  if (mask_opt) {
    std::string variant = std::string(name) + ".1";
    var_desc *v = find_var(variant.c_str(), 0);
    if (!v) v = declare_reference(variant.c_str(), callee->vtyp);
    redirect_call(call, v);
    // The mask becomes part of a symbol name: a printf format using only "%d" has 1 | 0x80 = 129
    // and refers to "vfprintf.129".
    std::string ref = std::string(s.printf_like ? "vfprintf" : "vfscanf") + "." + std::to_string(s.mask);
    trace_replacement(ref);
    declare_reference(ref.c_str(), nullptr);
    return;
  }
  // Without mask_opt, a format with a floating conversion keeps the full function.
  if (s.level >= FLOAT_LEVEL) return;
  int first = s.level > 2 ? 2 : s.level;
  // Tries the smallest sufficient variant, then larger ones. "%d" has level 1 and tries
  // __v1printf, then __v2printf; "%5d" has level 3 and tries only __v2printf. Without a matching
  // extern function declaration the call stays unchanged.
  for (int d = first; d <= 2; ++d) {
    std::string variant = "__v" + std::to_string(d) + name;
    if (d == first) trace_replacement(variant);
    var_desc *v = find_ext_var(variant.c_str());
    if (v && v->storage_class == SC_EXTERN && code_of(v->vtyp) == T_FUNCTION) {
      redirect_call(call, v);
      return;
    }
  }
}

// A parameter list whose last entry is void is a fixed one, and that entry is not counted; any
// other last entry means the list is variadic. A missing or empty list gives 0.
int named_parameters(const type_desc *ft) {
  const struct_desc *p = ft ? ft->exact : nullptr;
  if (!p || p->count == 0) return 0;
  bool variadic = code_of(p->members[p->count - 1].type) != T_VOID;
  return variadic ? p->count : p->count - 1;
}

}  // namespace

namespace typing_detail {

void check_format_call(ExprNode *call, var_desc *callee) {
  int named = named_parameters(callee->vtyp);
  if (named <= 0) return;
  ArgEntry *a = call->alist;
  // Steps to the last named parameter: with two named ones, as in fprintf, it advances once.
  for (int i = 1; a && i < named; ++i) a = a->next;
  if (!a) return;
  const ExprNode *lit = format_literal(a->arg);
  if (!lit) return;
  bool zero_inside = false;
  std::string f = host_text(lit, &zero_inside);
  if (zero_inside) error(FORMAT_HAS_ZERO);
  format_scan s;
  s.printf_like = (callee->flags & V_PRINTFLIKE) != 0;
  s.next_arg = a->next;
  for (size_t i = 0; i < f.size();) {
    if (f[i++] != '%') continue;
    i = scan_conversion(s, f, i);
  }
  // Arguments that no conversion took make the format suspicious and also rule out the
  // redirection.
  bool leftover = s.next_arg != nullptr;
  if (leftover) s.bad = true;
  if (debug_mask & DEBUG_TYPING) std::printf("fused=%d\n", s.level);
  if (s.bad) error(SUSPICIOUS_FORMAT);
  if (!s.missing && !leftover) redirect(call, callee, s);
}

}  // namespace typing_detail

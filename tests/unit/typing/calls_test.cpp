// Calls: prototypes, implicit declarations, default promotions, library
// variant references, and printf/scanf format checks with redirection.
#include "typing_fixture.h"

namespace {

// Types call trees with check and then examines three results: the rewritten tree, the entries
// left in the symbol table and the diagnostics held in messages. SetUp runs the base set-up and
// then declares printf, scanf and a pool of variables, whose names format_call turns into
// arguments. The outcome of a call also depends on which functions are declared at that moment and
// on global switches such as short_push and mask_opt, so the order of declarations, switches and
// checks inside a test matters.
class TypingCalls : public Typing {
 protected:
  void SetUp() override {
    Typing::SetUp();
    var("printf", function(ty(T_INT), {ptr(ty(T_CHAR | Q_CONST))}, true), SC_EXTERN);
    var("scanf", function(ty(T_INT), {ptr(ty(T_CHAR | Q_CONST))}, true), SC_EXTERN);
    var("i", ty(T_INT));
    var("u", ty(T_INT | Q_UNSIGNED));
    var("l", ty(T_LONG));
    var("ll", ty(T_LLONG));
    var("c", ty(T_CHAR));
    var("f", ty(T_FLOAT));
    var("d", ty(T_DOUBLE));
    var("ld", ty(T_LDOUBLE));
    var("s", ptr(ty(T_CHAR)));
    var("vp", ptr(ty(T_VOID)));
    var("pi", ptr(ty(T_INT)));
    var("pl", ptr(ty(T_LONG)));
    var("pu", ptr(ty(T_INT | Q_UNSIGNED)));
    var("pf", ptr(ty(T_FLOAT)));
    var("pd", ptr(ty(T_DOUBLE)));
    var("pv", ptr(ptr(ty(T_VOID))));
    var("psh", ptr(ty(T_SHORT)));
    var("pus", ptr(ty(T_SHORT | Q_UNSIGNED)));
    var("pc", ptr(ty(T_CHAR)));
  }
  // The format literal becomes the first argument and each name in args an identifier after it, so
  // this fits functions whose format comes first. The format is a std::string so that one with an
  // embedded zero byte keeps its full length.
  ExprNode *format_call(const char *fn, const std::string &format, std::vector<const char *> args) {
    std::vector<ExprNode *> a{str(format)};
    for (const char *n : args) a.push_back(id(n));
    return call(id(fn), a);
  }
  // The name the call goes to after typing.
  static std::string callee(const ExprNode *call) {
    const ExprNode *fn = call->left;
    // Typing wraps a function name in an address node, as in "(call (address-of g) ...)", so one
    // level is peeled off before the identifier is read.
    if (fn->kind == IC_ADDRESS) fn = fn->left;
    return fn->identifier;
  }
};

TEST_F(TypingCalls, PrototypesConvertArguments) {
  var("g", function(ty(T_LONG), {ty(T_LONG), ptr(ty(T_INT))}), SC_EXTERN);
  // The int constant 1 meets a long parameter and is retyped in place, while the constant 0 is
  // accepted for the pointer parameter without a message.
  ExprNode *t = call(id("g"), {num(1), num(0)});
  EXPECT_TRUE(check(t));
  EXPECT_EQ(messages, "");
  EXPECT_EQ(word(t), T_LONG);
  EXPECT_TRUE(t->sidefx);
  EXPECT_EQ(word(t->alist->arg), T_LONG);
  ExprNode *v = call(id("g"), {id("i"), id("pi")});
  EXPECT_TRUE(check(v));
  // Unlike a constant, the int variable i needs a cast node to become long; pi already has the
  // parameter's type and stays bare.
  EXPECT_EQ(show(v), "(call (address-of g) (cast i) pi)");
  // Too few arguments only produce a message and the call still types. The two cases below, a
  // double for a pointer and a call through an int, make typing fail.
  EXPECT_TRUE(check(call(id("g"), {num(1)})));
  EXPECT_TRUE(said("too few function arguments"));
  EXPECT_FALSE(check(call(id("g"), {num(1), id("d")})));
  EXPECT_TRUE(said("invalid types for assignment"));
  EXPECT_FALSE(check(call(id("i"), {})));
  EXPECT_TRUE(said("only pointers to functions can be called"));
  // Arguments beyond `...` get the default promotions.
  var("h", function(ty(T_VOID), {ty(T_INT)}, true), SC_EXTERN);
  // Only the first argument has a parameter. The float f and the char c fall under the ellipsis
  // and arrive as double and int.
  ExprNode *w = call(id("h"), {num(1), id("f"), id("c")});
  EXPECT_TRUE(check(w));
  EXPECT_EQ(word(w->alist->next->arg), T_DOUBLE);
  EXPECT_EQ(word(w->alist->next->next->arg), T_INT);
}

TEST_F(TypingCalls, ShortPushTypesArgumentsAgainstTheirParameters) {
  var("k", function(ty(T_VOID), {ty(T_CHAR)}), SC_EXTERN);
  // The switch is global, so the result is kept in a local and the switch is cleared right after
  // the one check that needs it. The second call below is typed with it off.
  short_push = true;
  ExprNode *narrow = call(id("k"), {op(IC_LSL, id("c"), num(1))});
  bool typed = check(narrow);
  short_push = false;
  EXPECT_TRUE(typed);
  EXPECT_EQ(word(narrow->alist->arg), T_CHAR);  // shifted as a char
  ExprNode *wide = call(id("k"), {op(IC_LSL, id("c"), num(1))});
  EXPECT_TRUE(check(wide));
  // Without the switch c is first promoted to int, shifted, and the int result is then cast to the
  // char parameter: the inner cast is the promotion, the outer one the argument conversion.
  EXPECT_EQ(show(wide->alist->arg), "(cast (lsl (cast c) 1))");
}

TEST_F(TypingCalls, ImplicitDeclarationAndMissingPrototypes) {
  ExprNode *t = call(id("undeclared"), {num(1)});
  EXPECT_TRUE(check(t));
  EXPECT_TRUE(said("implicit declaration of function <undeclared>"));
  EXPECT_TRUE(said("function call without prototype in scope"));
  // The call itself enters the unknown name as an external function returning int, so later
  // lookups find it.
  var_desc *v = find_ext_var("undeclared");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(type_code_of(v->vtyp->flags), T_FUNCTION);
  EXPECT_EQ(word(t), T_INT);
  // Declared with neither parameters nor an ellipsis, yet the message below speaks of a varargs
  // function, so that knowledge cannot come from this declaration. With no parameter types to
  // convert to, f gets the default promotion to double.
  var("sprintf", function(ty(T_INT), {}, false, false), SC_EXTERN);
  ExprNode *p = call(id("sprintf"), {id("s"), id("f")});
  EXPECT_TRUE(check(p));
  EXPECT_TRUE(said("varargs function called without prototype in scope"));
  EXPECT_EQ(word(p->alist->next->arg), T_DOUBLE);
}

TEST_F(TypingCalls, LibraryFunctionsReferenceTheirVariants) {
  var("fopen", function(ptr(ty(T_VOID)), {ptr(ty(T_CHAR)), ptr(ty(T_CHAR))}), SC_EXTERN);
  var("strtod", function(ty(T_DOUBLE), {ptr(ty(T_CHAR)), ptr(ptr(ty(T_CHAR)))}), SC_EXTERN);
  // Typing the bare identifier is enough to create the references; no call is needed. The entries
  // must also carry V_USED, not merely exist.
  EXPECT_TRUE(check(id("fopen")));
  for (const char *n : {"__read.2", "__write.2", "stdin.2", "stdout.2", "stderr.2"}) {
    var_desc *v = find_ext_var(n);
    ASSERT_NE(v, nullptr) << n;
    EXPECT_TRUE(v->flags & V_USED);
  }
  EXPECT_TRUE(check(id("strtod")));
  EXPECT_NE(find_ext_var("vfscanf.17"), nullptr);
}

// One row of the format table. The args are names of variables declared in SetUp, passed in order
// after the format, and suspicious is checked in both directions, so a false row fails if the
// message appears.
struct format_case {
  const char *fn;
  const char *format;
  std::vector<const char *> args;
  bool suspicious;
};

TEST_F(TypingCalls, FormatStringsAreCheckedAgainstArguments) {
  // Each conversion must match its argument in size and signedness, and the counts must agree. In
  // "%*d %-08.3x%%" the star takes an int for the width, d and x take one value each and %% takes
  // none, which makes three arguments. In scanf a star suppresses the store instead, so "%*d %p"
  // needs just one pointer.
  const format_case cases[] = {
      {"printf", "%d %s\n", {"i", "s"}, false},
      {"printf", "%d %s\n", {"i"}, true},
      {"printf", "%d\n", {"i", "i"}, true},
      {"printf", "%ld", {"l"}, false},
      {"printf", "%d", {"l"}, true},
      {"printf", "%ld", {"i"}, true},
      {"printf", "%lld %jd", {"ll", "ll"}, false},
      {"printf", "%u %u", {"u", "i"}, true},
      {"printf", "%u", {"u"}, false},
      {"printf", "%c %hd %hhx", {"c", "i", "i"}, false},
      {"printf", "%p %s", {"vp", "s"}, false},
      {"printf", "%p", {"s"}, true},
      {"printf", "%n", {"pi"}, false},
      {"printf", "%ln", {"pi"}, true},
      {"printf", "%f %e %G", {"d", "f", "d"}, false},
      {"printf", "%Lf", {"ld"}, false},
      {"printf", "%F", {"d"}, true},
      {"printf", "%a", {"d"}, true},
      {"printf", "%*d %-08.3x%%", {"i", "i", "i"}, false},
      {"printf", "%*d", {"l", "i"}, true},
      {"scanf", "%d %ld %u %x", {"pi", "pl", "pu", "pu"}, false},
      {"scanf", "%d", {"i"}, true},
      {"scanf", "%u", {"pi"}, true},
      {"scanf", "%f %lf", {"pf", "pd"}, false},
      {"scanf", "%f", {"pd"}, true},
      {"scanf", "%s %c %[a-z]", {"s", "s", "s"}, false},
      {"scanf", "%*d %p", {"pv"}, false},
      {"scanf", "%E", {"pf"}, true},
      // Integer pointees are matched by size: short and int are both 16 bits.
      {"scanf", "%d %hd %hn", {"psh", "pi", "pi"}, false},
      {"scanf", "%hhd", {"pi"}, true},
      {"scanf", "%hu %x", {"pus", "pi"}, true},
      {"scanf", "%hu", {"pu"}, false},
      {"printf", "%hn %hhn", {"pi", "pc"}, false},
      {"printf", "%hhn", {"pi"}, true},
      // Only the listed length modifiers exist.
      {"printf", "%llld", {"ll"}, true},
      {"printf", "%hld", {"i"}, true},
      {"printf", "%zu %td %jd", {"u", "l", "ll"}, false},
      // A leading ']' (after an optional '^') is part of the scan set.
      {"scanf", "%[]%d] %[^]%d]", {"s", "s"}, false},
  };
  for (const format_case &c : cases) {
    // A suspicious format is a warning: the call must still type successfully in every row.
    EXPECT_TRUE(check(format_call(c.fn, c.format, c.args)));
    EXPECT_EQ(said("suspicious format string"), c.suspicious) << c.format << ": " << messages;
  }
  // The explicit length 3 is needed because building the string from the bare literal would stop
  // at the zero byte.
  EXPECT_TRUE(check(format_call("printf", std::string("a\0b", 3), {})));
  EXPECT_TRUE(said("format string contains '\\0'"));
}

TEST_F(TypingCalls, RedirectionToSmallerVariants) {
  ExprNode *plain = format_call("printf", "%d\n", {"i"});
  EXPECT_TRUE(check(plain));
  EXPECT_EQ(callee(plain), "printf");
  // A variant is considered once it is declared, so the declarations are added step by step
  // between the calls. The same "%d\n" goes to printf with no variant, to __v2printf here, and to
  // __v1printf once both exist.
  var("__v2printf", function(ty(T_INT), {ptr(ty(T_CHAR | Q_CONST))}, true), SC_EXTERN);
  ExprNode *two = format_call("printf", "%d\n", {"i"});
  EXPECT_TRUE(check(two));
  EXPECT_EQ(callee(two), "__v2printf");
  var("__v1printf", function(ty(T_INT), {ptr(ty(T_CHAR | Q_CONST))}, true), SC_EXTERN);
  ExprNode *one = format_call("printf", "%d\n", {"i"});
  EXPECT_TRUE(check(one));
  EXPECT_EQ(callee(one), "__v1printf");
  // A field width rules out __v1printf, so the call falls back to __v2printf; the floating-point
  // conversion below rules out both.
  ExprNode *width = format_call("printf", "%5d\n", {"i"});  // level 3 starts at 2
  EXPECT_TRUE(check(width));
  EXPECT_EQ(callee(width), "__v2printf");
  ExprNode *fp = format_call("printf", "%f\n", {"d"});
  EXPECT_TRUE(check(fp));
  EXPECT_EQ(callee(fp), "printf");
  // Two conversions with one argument make the format suspicious, and such a call keeps its
  // original callee although both variants are declared.
  ExprNode *bad = format_call("printf", "%d %d\n", {"i"});
  EXPECT_TRUE(check(bad));
  EXPECT_EQ(callee(bad), "printf");
}

TEST_F(TypingCalls, FormatIsFoundBehindAPointerKindConversion) {
  type_desc *plain = ty(T_CHAR);
  // Picks a pointer kind that differs from the one used for plain char, so that passing the
  // literal needs a conversion on any target: T_NPOINTER if the usual kind is T_FPOINTER4,
  // otherwise T_FPOINTER4.
  int kind = pointer_kind_of_type(plain) == T_FPOINTER4 ? T_NPOINTER : T_FPOINTER4;
  freetyp(plain);
  var("fprintf", function(ty(T_INT), {ptr(ty(T_VOID)), ty(kind, ty(T_CHAR | Q_CONST))}, true), SC_EXTERN);
  ExprNode *t = call(id("fprintf"), {id("vp"), str("%d %d"), id("i")});
  EXPECT_TRUE(check(t));
  // The literal now sits under a cast, and the format check has to look through it to see two
  // conversions but one value.
  EXPECT_EQ(t->alist->next->arg->kind, IC_CAST);
  EXPECT_TRUE(said("suspicious format string")) << messages;
}

TEST_F(TypingCalls, MaskOptimizationNamesTheFeatures) {
  mask_opt = true;
  // Bit one of the debug mask makes typing print its trace to stdout, which is captured here and
  // compared in pieces below.
  debug_mask = 1;
  testing::internal::CaptureStdout();
  ExprNode *t = format_call("printf", "%d\n", {"i"});
  EXPECT_TRUE(check(t));
  std::string out = testing::internal::GetCapturedStdout();
  debug_mask = 0;
  EXPECT_EQ(callee(t), "printf.1");
  // The worker's suffix adds up the features in use: 1 plus 0x80 for d gives 129. The called name
  // gets the suffix 1 instead.
  var_desc *ref = find_ext_var("vfprintf.129");
  ASSERT_NE(ref, nullptr);
  EXPECT_TRUE(ref->flags & V_USED);
  EXPECT_NE(out.find("format= d\n"), std::string::npos);
  EXPECT_NE(out.find("fused=1\n"), std::string::npos);
  EXPECT_NE(out.find("repl=vfprintf.129\n"), std::string::npos);
  ExprNode *s = format_call("scanf", "%ld", {"pl"});
  EXPECT_TRUE(check(s));
  EXPECT_EQ(callee(s), "scanf.1");
  EXPECT_NE(find_ext_var("vfscanf.133"), nullptr);  // 1 + d 0x80 + l 4
}

}  // namespace

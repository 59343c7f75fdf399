// Automatic initialization: element stores against the copy of a const
// static template, whole-object moves, bit-field units, and the cost of a
// long initializer.
#include "init_fixture.h"

namespace {

struct AutoTest : InitTest {
  std::vector<int> bitfield_stores;  // bit offsets of inserted fields

  // The moves of the current IC list: "name+offset=value/size", value being
  // a constant, a variable name, or "tmpl" for the template.
  std::string moves() const {
    std::string s;
    for (const IC *p = first_ic; p; p = p->next) {
      if (!s.empty()) s += ' ';
      if (p->code != IC_MOVE) {
        s += "?";
        continue;
      }
      std::string value;
      if (p->q1.flags & OP_CONST) {
        load_constant(&p->q1.val, p->typf);
        value = std::to_string(mirrors.vmax);
      } else if (p->q1.v && p->q1.v->identifier && !*p->q1.v->identifier) {
        value = "tmpl";
      } else {
        value = p->q1.v ? p->q1.v->identifier : "?";
      }
      s += std::string(p->z.v->identifier) + "+" + std::to_string(p->z.val.vmax) + "=" + value + "/" +
           std::to_string(p->q2.val.vmax);
    }
    return s;
  }
  // The template that the first move copies, or nullptr.
  static var_desc *copied_template() {
    if (!first_ic || !(first_ic->q1.flags & OP_VAR)) return nullptr;
    var_desc *t = first_ic->q1.v;
    return t && t->identifier == empty_identifier ? t : nullptr;
  }
  var_desc *automatic(const char *name, type_desc *t, const char *text) {
    var_desc *v = var(name, t, SC_AUTO);
    v->clist = parse(text, t, true);
    init_automatic(v);
    return v;
  }
};

TEST_F(AutoTest, SmallArraysAreStoredElementByElement) {
  automatic("b", array(type(T_INT), 4), "{1, 2}");
  EXPECT_EQ(moves(), "b+0=1/2 b+2=2/2 b+4=0/2 b+6=0/2");
  EXPECT_EQ(copied_template(), nullptr);
}

TEST_F(AutoTest, LargerArraysCopyAConstTemplate) {
  automatic("a", array(type(T_INT), 10), "{1, 2, 3}");
  EXPECT_EQ(moves(), "a+0=tmpl/20");
  var_desc *tmpl = copied_template();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(first_var(0), tmpl) << "the template is a variable of the current block";
  EXPECT_EQ(tmpl->storage_class, SC_STATIC);
  EXPECT_TRUE(tmpl->vtyp->flags & Q_CONST);
  EXPECT_TRUE(tmpl->flags & V_DEFINED);
  EXPECT_EQ(dump(tmpl->clist), "0=1 1=2 2=3");
}

TEST_F(AutoTest, TemplateCopyThenRuntimeElements) {
  var("x", type(T_INT), SC_AUTO);
  var("y", type(T_INT), SC_AUTO);
  automatic("c", array(type(T_INT), 10), "{x, y, 1}");
  EXPECT_EQ(moves(), "c+0=tmpl/20 c+0=x/2 c+2=y/2");
  ASSERT_NE(copied_template(), nullptr);
  EXPECT_EQ(dump(copied_template()->clist), "2=1");  // the template holds constants only
}

TEST_F(AutoTest, MostlyRuntimeAggregatesAreStoredElementByElement) {
  var("x", type(T_INT), SC_AUTO);
  // 12 bytes, 6 of them at run time: 12 / 6 < 3.
  automatic("d", array(type(T_INT), 6), "{x, x, x}");
  EXPECT_EQ(moves(), "d+0=x/2 d+2=x/2 d+4=x/2 d+6=0/2 d+8=0/2 d+10=0/2");
}

TEST_F(AutoTest, ScalarsAndWholeObjects) {
  var("x", type(T_INT), SC_AUTO);
  type_desc *point = record(T_STRUCT, {{"x", type(T_INT)}, {"y", type(T_INT)}});
  var("sv", point, SC_AUTO);
  automatic("s", type(T_INT), "x");
  automatic("k", type(T_LONG), "5");
  automatic("p", point, "sv");
  EXPECT_EQ(moves(), "s+0=x/2 k+0=5/4 p+0=sv/4");
}

TEST_F(AutoTest, StructuresStoreMembersAndBitFieldUnits) {
  type_desc *t = record(T_STRUCT, {{"a", type(T_INT | Q_UNSIGNED), 0, 3},
                                   {"b", type(T_INT | Q_UNSIGNED), 3, 5},
                                   {"c", type(T_CHAR)},
                                   {"u", record(T_UNION, {{"i", type(T_INT)}, {"l", type(T_LONG)}})}});
  static AutoTest *self;
  self = this;
  init_hooks.store_bitfield = [](var_desc *, int64_t, const type_desc *, int bit_offset, int, const operand *) {
    self->bitfield_stores.push_back(bit_offset);
  };
  automatic("s", t, "{1, 2, 3, {.l = 4}}");
  EXPECT_EQ(moves(), "s+0=0/2 s+2=3/1 s+3=4/4");
  EXPECT_EQ(bitfield_stores, (std::vector<int>{0, 3}));
}

TEST_F(AutoTest, OpenArrayTakesItsSizeFromTheList) {
  type_desc *t = array(type(T_CHAR), 0);
  automatic("s", t, "\"ab\"");
  EXPECT_EQ(t->size, 3);
  EXPECT_EQ(moves(), "s+0=97/1 s+1=98/1 s+2=0/1");
}

// A long initializer stays linear: 100,000 elements parse into one list in
// order, and the copy of its template is a single move.
TEST_F(AutoTest, HundredThousandElements) {
  std::string text = "{";
  for (int i = 0; i < 100000; ++i) text += std::to_string(i % 1000) + ",";
  text += "[99999] = 7}";
  type_desc *t = array(type(T_INT), 0);
  var_desc *v = automatic("big", t, text.c_str());
  EXPECT_EQ(t->size, 100000);
  int64_t n = 0, last = -1;
  bool ordered = true;
  for (const InitEntry *e = v->clist; e; e = e->next, ++n) {
    ordered = ordered && e->idx == last + 1;
    last = e->idx;
  }
  EXPECT_EQ(n, 100000);
  EXPECT_TRUE(ordered);
  EXPECT_EQ(moves(), "big+0=tmpl/200000");

  // The same with a designator on every element.
  text = "{";
  for (int i = 0; i < 100000; ++i) text += "[" + std::to_string(i) + "]=1,";
  text += "}";
  type_desc *designated = array(type(T_INT), 0);
  InitEntry *list = parse(text, designated);
  EXPECT_EQ(designated->size, 100000);
  free_clist(list);
}

}  // namespace

/*
 * Checks the cost figures that steer register allocation, along with may_trap and
 * mark_effective_ics. Each test builds intermediate code by hand from the helpers, then asks
 * register_savings what is gained by keeping one operand in a given register. The operand is
 * passed as a pointer into the instruction itself, because its position as q1, q2 or z affects the
 * answer. The fixture supplies the variables, whose storage and size decide how costly they are to
 * reach.
 */
#include "supp/ic.h"
#include "supp/initlist.h"
#include "supp/types.h"
#include "target_fixture.h"
#include "type_words.h"

using namespace tw;

namespace {

// Marks a register that must not be used for the operand, as opposed to one that is merely a poor
// choice. Test for it before adding to a score, since adding a negative number overflows.
constexpr int32_t IMPOSSIBLE = INT32_MIN;
constexpr int A = 1, X = 2, AX = 7, R0 = 8, R0R1 = 40;

class Savings : public Target {
 protected:
  // The descriptors point at one another, so they live in the fixture and last for the whole test.
  type_desc int_t{}, long_t{}, near_ptr{}, far_ptr{}, big_array{}, char_t{};
  var_desc local{}, local_ptr{}, local_far_ptr{}, near_static{}, far_static{}, long_static{};

  void SetUp() override {
    Target::SetUp();
    // Default options without the optimizer apply to each test in this file. The base class has to
    // be set up first.
    start_target();
    int_t.flags = INT;
    long_t.flags = LONG;
    char_t.flags = CHAR;
    near_ptr.flags = NPTR;
    near_ptr.next = &int_t;
    far_ptr.flags = FPTR4;
    far_ptr.next = &int_t;
    big_array.flags = ARRAY;
    big_array.next = &char_t;
    // One byte above the default near threshold of 8, so far_static is reached through a far
    // pointer.
    big_array.size = 9;
    set(local, 1, &int_t);
    set(local_ptr, 1, &near_ptr);
    set(local_far_ptr, 1, &far_ptr);
    set(near_static, 3, &int_t);
    set(far_static, 3, &big_array);
    set(long_static, 3, &long_t);
  }

  static void set(var_desc &v, int sc, type_desc *t) {
    v.storage_class = sc;
    v.vtyp = t;
    v.identifier = const_cast<char *>("v");
  }
};

// extra adds flags such as DREFOBJ, for the object the variable points to, or VARADR, for its
// address.
operand var(var_desc *v, int extra = 0) {
  operand o{};
  o.flags = OP_VAR | extra;
  o.v = v;
  return o;
}

operand constant(int64_t value) {
  operand o{};
  o.flags = OP_CONST;
  // INT is 16 bits wide on this target, so the constant is stored in that width.
  o.val.vint = static_cast<int16_t>(value);
  return o;
}

// Operands are copied, but the variables behind them are shared, and the prev and next links start
// out null.
IC ic(int code, int typf, operand q1, operand q2, operand z) {
  IC p{};
  p.code = code;
  p.typf = typf;
  p.q1 = q1;
  p.q2 = q2;
  p.z = z;
  return p;
}

}  // namespace

TEST_F(Savings, MoveBetweenMemoryOperands) {
  IC p = ic(IC_MOVE, INT, var(&near_static), operand{}, var(&local));
  EXPECT_EQ(register_savings(&p, A, &p.q1), 4);   // b 2, step 6
  EXPECT_EQ(register_savings(&p, R0, &p.q1), 2);  // step 7
  EXPECT_EQ(register_savings(&p, X, &p.q1), 1);   // the target on the stack is indirect
  EXPECT_EQ(register_savings(&p, X, &p.z), 3);    // the source is plain: step 6
  IC far = ic(IC_MOVE, INT, var(&far_static), operand{}, var(&near_static));
  EXPECT_EQ(register_savings(&far, R0, &far.q1), 8);  // indirect 5 plus far 3
  IC l = ic(IC_MOVE, LONG, var(&long_static), operand{}, var(&near_static));
  // A long held in a/x saves 8, against 2 for the pair r0/r1, so the allocator should favour a/x
  // for it.
  EXPECT_EQ(register_savings(&l, AX, &l.q1), 8);
  EXPECT_EQ(register_savings(&l, R0R1, &l.q1), 2);
}

TEST_F(Savings, Dereferences) {
  IC p = ic(IC_MOVE, INT, var(&local_ptr, DREFOBJ), operand{}, var(&local));
  // In the comments below, b is the base saving of the operand. A near pointer has b = 2, so x
  // gives 2 * 2 + 15 = 19; the far pointer further down has b = 5 and gives 2 * 5 + 15 = 25.
  EXPECT_EQ(register_savings(&p, X, &p.q1), 19);    // 2b + 15
  EXPECT_EQ(register_savings(&p, R0, &p.q1), 7);    // 2b + 3 for a local
  EXPECT_EQ(register_savings(&p, A, &p.q1), 4);     // b + 2
  // A near pointer cannot be held in the a/x pair.
  EXPECT_EQ(register_savings(&p, AX, &p.q1), IMPOSSIBLE);
  IC far = ic(IC_MOVE, INT, var(&local_far_ptr, DREFOBJ), operand{}, var(&local));
  EXPECT_EQ(register_savings(&far, X, &far.q1), 25);  // b 5
  operand size{};
  // A structure move carries its size in q2, here 4 bytes.
  size.val.vmax = 4;
  IC block = ic(IC_MOVE, STRUCT, var(&local), size, var(&local_ptr, DREFOBJ));
  EXPECT_EQ(register_savings(&block, X, &block.z), 0);
  EXPECT_EQ(register_savings(&block, X, &block.q1), 1);  // the other side is indirect
}

TEST_F(Savings, ArithmeticInX) {
  IC add = ic(IC_ADD, INT, var(&near_static), var(&local), var(&near_static));
  EXPECT_EQ(register_savings(&add, X, &add.q1), 3);   // b + 1
  // With b = 2 the second operand costs more than it saves: 2 - 4 = -2. A negative score is still
  // a valid answer, unlike IMPOSSIBLE.
  EXPECT_EQ(register_savings(&add, X, &add.q2), -2);  // b - 4
  IC inc = ic(IC_ADD, INT, var(&local), constant(1), var(&local));
  EXPECT_EQ(register_savings(&inc, X, &inc.z), 4);    // b + 2
  // The target is the same variable as q1 and the constant is 1, so the sum can be done as an
  // increment in place.
  EXPECT_EQ(register_savings(&inc, R0, &inc.z), 3);   // in-place increment: b + 1
  EXPECT_EQ(register_savings(&inc, A, &inc.z), 3);
  IC mul = ic(IC_MUL, INT, var(&local), var(&local), var(&local));
  // A multiplication operand is refused in x but still welcome in a.
  EXPECT_EQ(register_savings(&mul, X, &mul.q1), IMPOSSIBLE);
  EXPECT_EQ(register_savings(&mul, A, &mul.q1), 4);
  IC cmp = ic(IC_COMPARE, INT, var(&near_static), constant(3), operand{});
  EXPECT_EQ(register_savings(&cmp, X, &cmp.q1), 3);
}

TEST_F(Savings, AddIntToPointer) {
  IC p = ic(IC_ADDI2P, CHAR, var(&local_ptr), var(&local), var(&local_ptr));
  p.typf2 = NPTR;
  EXPECT_EQ(register_savings(&p, AX, &p.q1), IMPOSSIBLE);
  EXPECT_EQ(register_savings(&p, R0, &p.q1), 2);
  EXPECT_EQ(register_savings(&p, X, &p.q2), -2);  // b - 4
  operand address = var(&near_static, VARADR);
  IC q = ic(IC_ADDI2P, INT, address, var(&local), var(&local_ptr));
  q.typf2 = NPTR;
  // The address of a static object is a constant, so the index in x now gains 2 + 1 = 3 where it
  // lost 2 with a pointer variable.
  EXPECT_EQ(register_savings(&q, X, &q.q2), 3);   // b + 1 for a constant pointer
}

TEST_F(Savings, ReturnValues) {
  IC set = ic(IC_SETRETURN, INT, var(&near_static), operand{}, operand{});
  EXPECT_EQ(register_savings(&set, A, &set.q1), 4);
  EXPECT_EQ(register_savings(&set, X, &set.q1), 3);
  IC get = ic(IC_GETRETURN, LONG, operand{}, operand{}, var(&long_static));
  // The value already arrives in a/x, so keeping it there earns 2 more than moving it to r0/r1.
  EXPECT_EQ(register_savings(&get, AX, &get.z), 4);   // the register of the value: b + 2
  EXPECT_EQ(register_savings(&get, R0R1, &get.z), 2);
}

TEST_F(Savings, ConstVars) {
  InitEntry value{};
  value.val.vint = 5;
  var_desc cv{};
  cv.vtyp = &int_t;
  cv.clist = &value;
  // The initial value is reached through clist at each call, so changing it later alters the score
  // of the same instruction: 5 saves 2 in a, and 0 saves nothing.
  IC move = ic(IC_MOVE, INT, var(&cv, 0x200), operand{}, var(&local));
  EXPECT_EQ(register_savings(&move, A, &move.q1), 2);
  EXPECT_EQ(register_savings(&move, X, &move.q1), 1);
  EXPECT_EQ(register_savings(&move, R0, &move.q1), 0);
  value.val.vint = 0;
  EXPECT_EQ(register_savings(&move, A, &move.q1), 0);
  value.val.vint = 5;
  IC add = ic(IC_ADD, INT, var(&cv, 0x200), var(&local), var(&local));
  // The saving for a constant applies to a plain move; as an operand of an addition it gains
  // nothing.
  EXPECT_EQ(register_savings(&add, A, &add.q1), 0);
}

TEST_F(Savings, MayTrap) {
  IC div = ic(IC_DIV, INT, var(&local), var(&local), var(&local));
  // A variable divisor could be zero, while the constant 3 in the next case cannot.
  EXPECT_EQ(may_trap(&div), 1);
  IC mod = ic(IC_MOD, INT, var(&local), constant(3), var(&local));
  EXPECT_EQ(may_trap(&mod), 0);
  IC add = ic(IC_ADD, INT, var(&local), var(&local), var(&local));
  EXPECT_EQ(may_trap(&add), 0);
  IC load = ic(IC_ADD, INT, var(&local), var(&local), var(&local_ptr, DREFOBJ));
  // The addition itself cannot trap, but storing through a pointer can.
  EXPECT_EQ(may_trap(&load), 1);
}

TEST_F(Savings, EffectiveIcs) {
  operand result{};
  result.flags = OP_REG;
  result.reg = R0;
  // This operand goes through the pointer held in r0, so load below is the use that makes an
  // addition to r0 worth marking.
  operand through_result = result;
  through_result.flags |= DREFOBJ;
  var_desc index{};
  set(index, 1, &char_t);

  // The constant offset must fit in 8 bits: 255 qualifies and 256 does not.
  IC add_small = ic(IC_ADDI2P, INT, var(&local_ptr), constant(255), result);
  add_small.typf2 = NPTR;
  IC add_big = ic(IC_ADDI2P, INT, var(&local_ptr), constant(256), result);
  add_big.typf2 = NPTR;
  // The mark is set beforehand on add_big and other to check that the pass clears old marks and
  // does not only add new ones.
  add_big.marks = EFF_IC;
  IC add_far = ic(IC_ADDI2P, INT, var(&local_far_ptr), constant(1), result);
  add_far.typf2 = FPTR4;
  // A variable index qualifies when it is an unsigned char, which cannot exceed 255 either.
  IC add_uchar = ic(IC_ADDI2P, U | CHAR, var(&local_ptr), var(&index), result);
  add_uchar.typf2 = NPTR;
  IC load = ic(IC_MOVE, INT, through_result, operand{}, var(&local));
  IC other = ic(IC_MOVE, INT, var(&local), operand{}, var(&local));
  other.marks = EFF_IC;
  IC label{};
  label.code = IC_LABEL;

  // Rewrites both links of each instruction, so the same ones can be reused in several lists
  // without stale neighbours.
  auto link = [](std::initializer_list<IC *> list) {
    IC *prev = nullptr;
    for (IC *p : list) {
      p->prev = prev;
      p->next = nullptr;
      if (prev) prev->next = p;
      prev = p;
    }
  };
  link({&add_small, &add_big, &add_far, &other, &add_uchar, &load});
  mark_effective_ics(&add_small);
  EXPECT_TRUE(add_small.marks & EFF_IC);
  EXPECT_FALSE(add_big.marks & EFF_IC);
  EXPECT_FALSE(add_far.marks & EFF_IC);
  EXPECT_FALSE(other.marks & EFF_IC);
  EXPECT_TRUE(add_uchar.marks & EFF_IC);

  // A label between the addition and the load ends the search, because control may arrive there
  // from elsewhere. The mark set by the previous run has to go.
  link({&add_uchar, &label, &load});
  mark_effective_ics(&add_uchar);
  EXPECT_FALSE(add_uchar.marks & EFF_IC);

  // Here r0 is first used as a plain value, so the address must really be computed and the
  // addition cannot be folded into the load.
  IC plain_use = ic(IC_MOVE, NPTR, result, operand{}, var(&local_ptr));
  link({&add_uchar, &plain_use, &load});
  mark_effective_ics(&add_uchar);
  EXPECT_FALSE(add_uchar.marks & EFF_IC);
}

TEST_F(Savings, ZeroPageObjectsSaveNothing) {
  var_desc zp{};
  set(zp, 3, &int_t);
  // In the same move an ordinary near static would save 4 in a and 2 in r0; with this attribute
  // both drop to 0.
  zp.tattr = 2;  // __zpage
  IC p = ic(IC_MOVE, INT, var(&zp), operand{}, var(&local));
  EXPECT_EQ(register_savings(&p, A, &p.q1), 0);
  EXPECT_EQ(register_savings(&p, R0, &p.q1), 0);
}

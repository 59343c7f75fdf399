// Allocation wrappers, the name hash table, the sort and the output ring.
#include "supp_fixture.h"

#include "supp/hash.h"
#include "supp/output.h"

using Memory = Supp;

TEST_F(Memory, DmallocFillsFreshBlocks) {
  dmalloc_mode = true;
  auto *p = static_cast<unsigned char *>(mymalloc(16));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], DMALLOC_FRESH_BYTE);
  // The grown block keeps its first 16 bytes, so they must still hold the fill byte; p takes the
  // result because the block may have moved.
  p = static_cast<unsigned char *>(myrealloc(p, 32));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], DMALLOC_FRESH_BYTE);
  myfree(p);
  // A block from before dmalloc was switched on is freed correctly as well.
  dmalloc_mode = false;
  void *old = mymalloc(8);
  dmalloc_mode = true;
  myfree(old);
  myfree(nullptr);
}

TEST_F(Memory, ZeroSizeStillGivesABlock) {
  void *p = mymalloc(0);
  EXPECT_NE(p, nullptr);
  myfree(p);
  char *s = mystrdup("abc");
  EXPECT_STREQ(s, "abc");
  myfree(s);
}

TEST_F(Memory, TracingAndTracking) {
  debug_mask = 32768 | 65536;
  testing::internal::CaptureStdout();
  void *p = mymalloc(5);
  EXPECT_EQ(tracked_block_count(), 1u);
  void *q = myrealloc(p, 50);
  myfree(q);
  EXPECT_EQ(tracked_block_count(), 0u);
  std::string out = testing::internal::GetCapturedStdout();
  char expected[256];
  // The addresses are known only at run time, so the expected trace is formatted from p and q. It
  // holds whether or not the realloc moved the block.
  std::snprintf(expected, sizeof expected, "malloc %p (s=5)\nrealloc %p to %p (s=50)\nfree %p\n", p, p, q, q);
  EXPECT_EQ(out, expected);
  // Both bits go off before the next allocation, so that this block is missing from the tracking
  // list when it is freed.
  debug_mask = 0;
  void *untracked = mymalloc(4);
  debug_mask = 65536;
  myfree(untracked);  // allocated before tracking started: not in the list, no error
  debug_mask = 0;
}

TEST_F(Memory, HashTableFindsTheNewestEntryAndCountsCollisions) {
  hashtable *t = new_hashtable(1);  // one bucket: everything collides
  int a = 1, b = 2, c = 3;
  debug_mask = 1;
  add_hashentry(t, "alpha", &a);
  add_hashentry(t, "beta", &b);
  add_hashentry(t, "alpha", &c);
  // With one bucket, "beta" meets one entry and the second "alpha" meets the chain again, which
  // makes two collisions. The lookup of "beta" below has to pass the newest "alpha" and adds the
  // third.
  EXPECT_EQ(t->collisions, 2u);
  EXPECT_EQ(find_name(t, "alpha"), &c);
  EXPECT_EQ(find_name(t, "beta"), &b);  // one step past "alpha"
  EXPECT_EQ(t->collisions, 3u);
  EXPECT_EQ(find_name(t, "gamma"), nullptr);
  free_hashtable(t);
  // h = h * 33 + byte from 5381.
  EXPECT_EQ(hash_name("a", 1000003), (5381u * 33 + 'a') % 1000003);
}

TEST_F(Memory, SortOrdersElements) {
  int v[] = {5, 3, 9, 1, 1, 7};
  // Subtraction gives the sign the sort needs and cannot overflow for values from 1 to 9. The
  // repeated 1 checks that equal elements both survive.
  sort_array(v, 6, sizeof(int), [](const void *a, const void *b) {
    return *static_cast<const int *>(a) - *static_cast<const int *>(b);
  });
  EXPECT_EQ(std::vector<int>(v, v + 6), (std::vector<int>{1, 1, 3, 5, 7, 9}));
}

class Ring : public Supp {
 protected:
  void SetUp() override {
    Supp::SetUp();
    init_output_ring();
    out = std::tmpfile();
  }
  void TearDown() override {
    emit_flush(nullptr);
    std::fclose(out);
    Supp::TearDown();
  }
  // Returns everything written since the file was created, so later expectations repeat the
  // earlier lines. The final seek puts the position back at the end, where the next output must be
  // appended.
  std::string written() {
    std::fflush(out);
    std::string s;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) s += static_cast<char>(c);
    std::fseek(out, 0, SEEK_END);
    return s;
  }
  FILE *out = nullptr;
};

// Of the eight slots, one holds the line in progress, so at most seven complete lines wait.
// Completing the eighth has to push out the oldest.
TEST_F(Ring, TheEighthLineWritesTheFirst) {
  for (int i = 1; i <= 7; ++i) emit(out, ";line%d\n", i);
  EXPECT_EQ(written(), "");
  EXPECT_EQ(ring_available(), 7);
  emit(out, ";line8\n");
  EXPECT_EQ(written(), ";line1\n");
  EXPECT_EQ(ring_available(), 7);
  // The newline moved the ring on to an empty current slot, so the newest complete line is the one
  // before it.
  EXPECT_STREQ(ring_line(ring_previous(ring_current())), ";line8\n");
  emit(out, ";partial");
  EXPECT_STREQ(ring_line(ring_current()), ";partial");
  emit_flush(out);
  EXPECT_EQ(written(), ";line1\n;line2\n;line3\n;line4\n;line5\n;line6\n;line7\n;line8\n");
  // The partial line is kept and written once complete.
  emit_char(out, '\n');
  emit_flush(out);
  EXPECT_EQ(written(), ";line1\n;line2\n;line3\n;line4\n;line5\n;line6\n;line7\n;line8\n;partial\n");
  // Nine lines have been completed by now, and plain wrapping over eight slots would stand at 1.
  // The 0 shows that a flush restarts the ring, and stepping back from 0 wraps to 7.
  EXPECT_EQ(ring_current(), 0);
  EXPECT_EQ(ring_previous(0), 7);
}

TEST_F(Ring, WpoAndMissingFileWriteNothing) {
  wpo_mode = true;
  emit(out, ";text\n");
  emit_inline_asm(out, ";asm");
  emit_flush(out);
  // Cleared before the second half, so that the null file is the only reason left for writing
  // nothing.
  wpo_mode = false;
  emit(nullptr, ";text\n");
  emit_flush(out);
  EXPECT_EQ(written(), "");
}

TEST_F(Ring, InlineAssemblyGoesThroughTheRingUnlessPeepholeIsOff) {
  emit(out, ";a\n");
  emit_inline_asm(out, ";asm");
  EXPECT_EQ(written(), "");
  EXPECT_EQ(ring_available(), 2);
  no_inline_peephole = true;
  emit_inline_asm(out, ";direct");
  // Direct output first drains the ring, or ";direct" would overtake the two waiting lines. The
  // assembly text is passed without a newline and gets one on the way.
  EXPECT_EQ(written(), ";a\n;asm\n;direct\n");
  EXPECT_EQ(ring_available(), 0);
}

TEST_F(Ring, RemovingTheCurrentLineFreesItsSlot) {
  emit(out, ";one\n");
  // As the peephole optimizer does it: drop the newest complete line.
  ring_remove_current();
  EXPECT_EQ(ring_available(), 0);
  // The eighth line pushes out n0 and the flush writes the rest; ";one" must not turn up among
  // them.
  for (int i = 0; i < 8; ++i) emit(out, ";n%d\n", i);
  emit_flush(out);
  EXPECT_EQ(written(), ";n0\n;n1\n;n2\n;n3\n;n4\n;n5\n;n6\n;n7\n");
}

TEST_F(Ring, OverlongLinesAreWrittenUncut) {
  std::string longtext(3000, 'x');
  emit(out, ";%s\n", longtext.c_str());
  emit_flush(out);
  EXPECT_EQ(written(), ";" + longtext + "\n");
}

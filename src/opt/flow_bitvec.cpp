// Set operations of the data-flow analyses over arrays of 32-bit words.
#include "opt/flow.h"

// Combines and tests bit sets one bvtype word at a time; the combining operations overwrite the
// first set. Sizes count bytes, and a trailing part smaller than a word is ignored. With size 0,
// bvcmp returns true and bvdointersect false.
void bvunite(bvtype *a, const bvtype *b, size_t size) {
  for (size_t i = 0; i < size / sizeof(bvtype); i++) a[i] |= b[i];
}

void bvintersect(bvtype *a, const bvtype *b, size_t size) {
  for (size_t i = 0; i < size / sizeof(bvtype); i++) a[i] &= b[i];
}

void bvdiff(bvtype *a, const bvtype *b, size_t size) {
  for (size_t i = 0; i < size / sizeof(bvtype); i++) a[i] &= ~b[i];
}

bool bvcmp(const bvtype *a, const bvtype *b, size_t size) {
  for (size_t i = 0; i < size / sizeof(bvtype); i++)
    if (a[i] != b[i]) return false;
  return true;
}

bool bvdointersect(const bvtype *a, const bvtype *b, size_t size) {
  for (size_t i = 0; i < size / sizeof(bvtype); i++)
    if (a[i] & b[i]) return true;
  return false;
}

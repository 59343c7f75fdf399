// Name hash table of external identifiers, and the generic sort.
#include "supp/hash.h"

#include <cstdlib>
#include <cstring>

#include "main/settings.h"
#include "supp/memory.h"

namespace {
// Chains named entries in buckets and forwards sorting to qsort. Insertion and lookup meet in the
// same bucket because both pass table->size to hash_name. An entry keeps the caller's name and
// data pointers without copying, so a name must stay valid as long as the table is searched;
// free_hashtable releases the entries, the bucket array and the table, but neither names nor data.
constexpr int64_t DEBUG_BASIC = 1;
}

size_t hash_name(const char *name, size_t size) {
  uint64_t h = 5381;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; ++p) h = h * 33 + *p;
  return static_cast<size_t>(h % size);
}

hashtable *new_hashtable(size_t size) {
  if (size == 0) size = 1;  // a zero-sized table could hold nothing
  auto *t = static_cast<hashtable *>(mymalloc(sizeof(hashtable)));
  t->entries = static_cast<hash_entry **>(mymalloc(size * sizeof(hash_entry *)));
  for (size_t i = 0; i < size; ++i) t->entries[i] = nullptr;
  t->size = size;
  t->collisions = 0;
  return t;
}

void add_hashentry(hashtable *table, const char *name, void *data) {
  size_t slot = hash_name(name, table->size);
  auto *e = static_cast<hash_entry *>(mymalloc(sizeof(hash_entry)));
  e->name = name;
  e->data = data;
  // The entry goes to the front of its chain without a check for duplicates, so find_name returns
  // the newest of several entries with one name.
  e->next = table->entries[slot];
  if ((debug_mask & DEBUG_BASIC) && e->next) ++table->collisions;
  table->entries[slot] = e;
}

void *find_name(hashtable *table, const char *name) {
  for (hash_entry *e = table->entries[hash_name(name, table->size)]; e; e = e->next) {
    if (std::strcmp(e->name, name) == 0) return e->data;
    ++table->collisions;
  }
  return nullptr;
}

void free_hashtable(hashtable *table) {
  if (!table) return;
  for (size_t i = 0; i < table->size; ++i) {
    for (hash_entry *e = table->entries[i]; e;) {
      hash_entry *n = e->next;
      myfree(e);
      e = n;
    }
  }
  myfree(table->entries);
  myfree(table);
}

void sort_array(void *base, size_t count, size_t size, int (*compare)(const void *, const void *)) {
  if (count > 1) std::qsort(base, count, size, compare);
}

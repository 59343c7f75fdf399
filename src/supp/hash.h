// Name hash table (external identifiers) and the generic in-place sort.
#pragma once
#include <cstddef>
#include <cstdint>

struct hash_entry {
  const char *name;
  void *data;
  hash_entry *next;
};

struct hashtable {
  hash_entry **entries;  // `size` bucket heads
  size_t size;
  uint64_t collisions;   // bucket steps and (debug 1) insertions into used buckets
};

hashtable *new_hashtable(size_t size);
void add_hashentry(hashtable *table, const char *name, void *data);
void *find_name(hashtable *table, const char *name);   // nullptr when absent
void free_hashtable(hashtable *table);
size_t hash_name(const char *name, size_t size);

// In-place quicksort of `count` elements of `size` bytes.
void sort_array(void *base, size_t count, size_t size, int (*compare)(const void *, const void *));

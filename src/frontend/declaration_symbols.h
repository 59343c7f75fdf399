// Symbol tables: the block nesting level, the per-level lists of variables,
// structure declarations, tags and identifier strings, block entry and exit,
// lookup of variables and tags, the external identifiers, variable creation
// (add_var) and release (free_var).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

struct type_desc;
struct struct_desc;
struct var_desc;
struct InitEntry;
struct function_info;
struct hashtable;

// ---- nesting ---------------------------------------------------------------------
// -1 before a translation unit, 0 file scope, 1 a function's parameters and
// the outermost block of its body, 2 and more inner blocks.
constexpr int MAX_NESTING = 127;
constexpr int NESTING_LEVELS = MAX_NESTING + 1;
extern int nesting;

// ---- per-level records -------------------------------------------------------------
struct TagEntry {
  char *name;                // identifier string of the level
  struct_desc *declaration;
  TagEntry *next;
};

struct NameEntry {
  char *text;                // owned copy
  size_t length;
  NameEntry *next;
};

// The one shared empty name: never copied, never freed.
extern char empty_identifier[1];

// ---- blocks ----------------------------------------------------------------------
// Raises the level; above MAX_NESTING the fatal "too many (%d) nested blocks".
// Entering level 1 resets the function-wide state (retired lists, frame,
// parameter area, labels through symbol_hook.reset_labels).
void enter_block();
// Identifies the innermost open block; a block that has closed never matches
// again, even when a sibling opens at the same level.
struct block_id {
  int level = -1;
  uint64_t serial = 0;
};
block_id current_block();
bool block_is_open(block_id b);
// Closes the current level (releases, emits and frees what it owned).
void leave_block();
// The scope of a parameter list.  Its names only serve the list: they take
// no lasting frame space (the function's maximum frame size is restored when
// the scope closes), and a prototype at level 1 releases them even in
// cross-module mode (which keeps a function's scope otherwise).
void enter_prototype_block();
void leave_prototype_block();
// Start of a translation unit: level -1, then file scope is entered.
void enter_file_scope();
// raus(): closes every open level down to and including file scope; does
// nothing while a block is being closed.  For raus_hook.close_all_blocks.
void close_all_blocks();

// ---- identifier strings ----------------------------------------------------------------
// An owned copy at the current level (the shared empty name for length 0).
char *add_identifier(const char *text, int length);
// The same at file scope (external names, parameter names of prototypes).
char *add_file_identifier(const char *text, int length);

// ---- structure declarations and tags ----------------------------------------------------
// Enters `sd` (struct, union or enum declaration, or a function type's
// parameter list) at the current level and records its kind (T_STRUCT,
// T_UNION, T_ENUM, T_FUNCTION); returns it.  Every struct_desc the front end
// creates is entered here: it lives until the end of the translation unit,
// when its member types are freed with freetyp and its member identifiers
// with myfree (they must be owned copies, or empty_identifier).
// Typical use: add_sd(new_struct_desc(0), T_STRUCT).
struct_desc *add_sd(struct_desc *sd, int kind);
int sd_kind(const struct_desc *sd);          // 0 for a descriptor not entered
bool sd_complete(const struct_desc *sd);     // the body has been read
void set_sd_complete(struct_desc *sd);
// Enumerations: whether one of the enumerators is negative (a bit-field of
// an enumeration without one is unsigned, so that every value fits back).
void set_sd_negative_enumerator(struct_desc *sd);
bool sd_negative_enumerator(const struct_desc *sd);
// Tag name of a declaration: "" when untagged, "<prototype-only>" once the
// tag's scope (a prototype or function) has been closed.
const char *sd_tag_name(const struct_desc *sd);

// Appends a tag at the current level (the name is copied there) and names
// the declaration with it.
void add_si(const char *name, struct_desc *sd);
// Tags from the current level down to min_level; newest level first, within
// a level the oldest entry first.  nullptr when none.
struct_desc *find_struct(const char *name, int min_level);

// ---- variables ---------------------------------------------------------------------
// Variables from the current level down to min_level; with min_level 0 the
// external identifiers too (not those only from an earlier unit).  An empty
// name finds nothing.
var_desc *find_var(const char *name, int min_level);
// find_var(name, 0), for fi_hook.find_var.
var_desc *find_visible_var(const char *name);
// External identifiers: the hash table when there is one, else the list.
var_desc *find_ext_var(const char *name);
// A variable of file scope's own list (statics, typedefs, enumeration
// constants; the externals are found with find_ext_var), or nullptr.
var_desc *find_file_scope_var(const char *name);
// A block's extern declaration: the external variable becomes visible at the
// current level, hiding outer blocks' variables of that name until the level
// closes.  (add_var alone leaves an extern to the external identifiers.)
void make_visible_here(var_desc *v);

// Storage-class word of add_var: the storage class (SC_AUTO ... SC_TYPEDEF)
// plus these bits.
constexpr int ADD_VAR_CLASS_MASK = 7;
constexpr int ADD_VAR_ASSIGNED = 8;              // assigned at declaration
constexpr int ADD_VAR_PARAMETER = 0x1000;        // a parameter in the parameter area
constexpr int ADD_VAR_REG_PARAMETER = 0x2000;    // a parameter arriving in a register (var reg)

// Creates a variable at the current level (the name is copied there, at file
// level for extern) with the current token's line and file.  extern:
// appended to the external identifiers (printf/scanf families marked);
// static: a label number in offset; auto/register: a frame offset
// (ADD_VAR_PARAMETER: a parameter-area offset; a register parameter keeps a
// frame slot and the caller sets its reg).  An object whose type carries a
// __reg register gets it as reg and reserves it at this level.  A
// variable-length array goes to symbol_hook.vla_declared.  The type and the
// initializer are taken over.  Debug bit 2 traces.
var_desc *add_var(const char *name, type_desc *type, int storage_class, InitEntry *initializer);

// Releases a list linked through next: warnings about unused or unassigned
// scalar automatics, then the type, the initializer (symbol_hook.free_clist),
// the function information record, the __vattr text and the record.
void free_var(var_desc *list);
// The warnings that free_var would give about the variables of a list that
// lives on (an inline copy, cross-module mode), given now while their
// function is current; freeing them later repeats nothing.
void report_variable_use(var_desc *list);

// ---- lists (function definitions, cross-module mode) --------------------------------------
var_desc *first_var(int level);              // declaration order
struct_desc *first_sd(int level);
TagEntry *first_si(int level);
var_desc *external_variables();              // declaration order
var_desc *retired_variables();               // closed inner blocks of the function
// The function scope being compiled keeps its variables when it closes (an
// inline function's copy for later expansion): its static data is emitted
// and its labels are checked as usual, then the variables stay in
// retired_variables() for the caller to take over.  Reset when the next
// function scope opens.
void keep_function_scope_variables();
// Cross-module mode, before a unit is parsed: every external gets the mark
// that it comes from an earlier unit (not the compiler's library functions).
// For driver_hook.mark_earlier_unit_variables.
void mark_externals_from_earlier_unit();

// ---- frame -------------------------------------------------------------------------
int64_t frame_offset(int level);             // next free automatic offset of a level
int64_t max_frame_size();                    // of the current function
// The current level's frame grows by `size` bytes: the slot of an automatic
// array that got its size from its initializer after it was placed.
void grow_frame(int64_t size);
int64_t parameter_area_size();               // parameter offsets used so far

// ---- variable-length arrays ------------------------------------------------------------
var_desc *vla_save(int level);               // saved stack pointer of a level, or nullptr
void set_vla_save(var_desc *v);              // at the current level

// ---- register reservations (__reg) ----------------------------------------------------
// Reserves register r for a variable of the current level (reservation mark
// 1) until the level is closed.
void reserve_register(int r);
int register_reservation_level(int r);       // -1: not reserved by a variable

// ---- labels ------------------------------------------------------------------------
// Label numbers of static variables (and of every other label of the unit).
int new_label();
// The last label number given out, without taking a new one (the optimizer
// renumbers inlined bodies above it).
int label_count();

// ---- the driver's start-up ---------------------------------------------------------------
// Creates the hash table of external identifiers with hash_size buckets; 0
// means no table (linear search).  Called once at start-up.
void init_external_identifiers(int64_t hash_size);

// ---- hooks of later modules -----------------------------------------------------------
// Steps of block closing that belong to other modules; skipped while unset.
struct symbol_hooks {
  // Writes the static data of a variable list (the initializer module's gen_var).
  void (*emit_static_data)(var_desc *list) = nullptr;
  // Releases an initializer list (free_clist).
  void (*free_clist)(InitEntry *list) = nullptr;
  // Statements: clears the label list (a function starts) and checks it (a
  // function ends).
  void (*reset_labels)() = nullptr;
  void (*check_labels)() = nullptr;
  // Function definitions: sets up a new variable of variable-length array
  // type (called by add_var), and restores the stack pointer of a level that
  // saved it (called by leave_block).
  void (*vla_declared)(var_desc *v) = nullptr;
  void (*vla_restore)() = nullptr;
};
extern symbol_hooks symbol_hook;

// ---- tests ---------------------------------------------------------------------------
// Closes every open level as raus() does (outside cross-module mode this
// frees everything a unit owned), then frees the names and tags cross-module
// mode kept; the level is -1.  For tests and fuzzing between units.
void reset_symbols();

// ---- shared by the declaration_symbols files (not for other modules) -------------------
namespace symbols_detail {

template <typename T>
struct chain {  // singly linked list with a tail for appending
  T *first = nullptr;
  T *last = nullptr;
};

struct level_state {
  chain<var_desc> vars;
  // First variable of each name in vars, so that lookups do not walk long
  // file-scope lists; emptied whenever vars is.
  std::unordered_map<std::string_view, var_desc *> first_of_name;
  chain<struct_desc> sds;
  chain<TagEntry> tags;
  // First tag entry of each name in tags (file scope may hold thousands);
  // emptied whenever tags is.
  std::unordered_map<std::string_view, TagEntry *> first_of_tag;
  chain<NameEntry> names;
  int64_t offset = 0;            // next free automatic offset
  var_desc *vla_save = nullptr;
  int64_t outer_max_offset = 0;  // a prototype scope: the frame size before it
  uint64_t serial = 0;           // distinguishes this block from earlier ones at its level
};

struct sd_info {
  int kind = 0;
  bool complete = false;
  const char *tag = "";
  bool negative_enumerator = false;  // an enumeration with a value below 0
};

constexpr int REGISTER_SLOTS = 62;  // registers 0..61

struct symbol_tables {
  level_state levels[NESTING_LEVELS];
  // Inner blocks of the current function that have been closed.
  chain<var_desc> retired_vars;
  chain<TagEntry> retired_tags;
  chain<NameEntry> retired_names;
  // Structure declarations of closed function scopes: types of file-scope
  // objects may still point at them, so they live until file scope closes.
  chain<struct_desc> retired_sds;
  // Names and tags that cross-module mode keeps after their scope (the
  // variables naming them live on elsewhere); freed by reset_symbols().
  chain<NameEntry> kept_names;
  chain<TagEntry> kept_tags;
  chain<var_desc> externals;
  hashtable *external_table = nullptr;
  int64_t hash_size = 0;
  std::unordered_map<const struct_desc *, sd_info> sds;
  int reserved_level[REGISTER_SLOTS];   // -1: free
  int reserved_mark[REGISTER_SLOTS];    // reservation mark before the variable's
  bool closing_block = false;
  bool keep_function_variables = false;  // see keep_function_scope_variables()
  bool closing_prototype = false;        // leave_prototype_block() is running
  int64_t max_offset = 0;
  int64_t parameter_offset = 0;
  int label_counter = 0;
  uint64_t block_serial = 0;     // blocks entered so far (numbers level_state::serial)
  symbol_tables();
};
extern symbol_tables tables;

template <typename T>
void append(chain<T> &c, T *item) {
  item->next = nullptr;
  if (c.last) c.last->next = item;
  else c.first = item;
  c.last = item;
}

// Appends a whole chain and empties the source.
template <typename T>
void splice(chain<T> &to, chain<T> &from) {
  if (!from.first) return;
  if (to.last) to.last->next = from.first;
  else to.first = from.first;
  to.last = from.last;
  from = chain<T>{};
}

level_state &current_level();  // internal error below file scope
char *add_identifier_at(int level, const char *text, size_t length);
void release_tags(chain<TagEntry> &tags);
void free_names(chain<NameEntry> &names);
void free_struct_declarations(chain<struct_desc> &sds);
void enter_external(var_desc *v);  // list and hash table
void reset_external_table();   // empties the hash table (after the externals are freed)

}  // namespace symbols_detail

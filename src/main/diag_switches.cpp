// Switching messages off and on: -dontwarn, -warn and the warning pragmas.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <initializer_list>

#include "main/diag.h"
#include "main/messages.h"

namespace {

struct warning_entry {
  int number;
  int cls;  // class word before the change
};

struct warning_stack {
  warning_entry entries[WARNING_STACK_SIZE];
  int depth = 0;
  int unrecorded = 0;  // pushes beyond the stack's size
};
warning_stack wstack;

bool cannot_be_suppressed(int cls) { return (cls & (MSG_MANDATORY | MSG_FATAL)) != 0; }

// Reads a decimal number at *p (optional sign); false when there is none.
// Values beyond int are clamped, so they stay out of the table's range.
bool read_number(const char *&p, int &value) {
  char *end;
  errno = 0;
  long v = strtol(p, &end, 10);
  if (end == p) return false;
  if (v > INT_MAX || errno == ERANGE) v = v < 0 ? INT_MIN : INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  value = static_cast<int>(v);
  p = end;
  return true;
}

void check_number(int n) {
  if (n >= MESSAGE_COUNT) error(159, n);
}

void suppress_all() {
  for (int n = 0; n < ALL_MESSAGE_COUNT; n++) {
    message_desc *m = message_record(n);
    if (!cannot_be_suppressed(m->cls)) m->cls |= MSG_SUPPRESSED;
  }
}

void enable_all() {
  for (int n = 0; n < ALL_MESSAGE_COUNT; n++) message_record(n)->cls &= ~MSG_SUPPRESSED;
}

// Common start of both handlers: the text must be "=" and something.
bool has_value(const char *text, const char *option) {
  if (text[0] != '=' || text[1] == 0) {
    error(4, option);
    return false;
  }
  return true;
}

}  // namespace

void dontwarn_handler(const char *text) {
  if (!has_value(text, "dontwarn")) return;
  const char *p = text + 1;
  for (;;) {
    int n;
    if (!read_number(p, n) || (*p != ',' && *p != 0)) {
      error(327, "dontwarn");
      return;
    }
    check_number(n);
    if (n < 0) {
      suppress_all();
      return;
    }
    if (cannot_be_suppressed(messages[n].cls))
      error(160, n);
    else
      messages[n].cls |= MSG_SUPPRESSED;
    if (*p == 0) return;
    p++;
  }
}

void warn_handler(const char *text) {
  if (!has_value(text, "warn")) return;
  const char *p = text + 1;
  int n;
  if (!read_number(p, n) || *p != 0) {
    error(327, "warn");
    return;
  }
  check_number(n);
  if (n < 0)
    enable_all();
  else
    messages[n].cls &= ~MSG_SUPPRESSED;
}

void push_warning_state(const char *number_text, bool enable) {
  const char *p = number_text;
  while (*p == ' ' || *p == '\t') p++;
  int n = -1;
  read_number(p, n);
  // A missing or negative number has no record either.
  if (n < 0 || n >= MESSAGE_COUNT) {
    error(159, n);
    return;
  }
  if (wstack.depth < WARNING_STACK_SIZE)
    wstack.entries[wstack.depth++] = {n, messages[n].cls};
  else
    wstack.unrecorded++;
  if (enable)
    messages[n].cls &= ~MSG_SUPPRESSED;
  else
    messages[n].cls |= MSG_SUPPRESSED;
}

void pop_warning_state() {
  if (wstack.unrecorded > 0) {
    wstack.unrecorded--;
    return;
  }
  if (wstack.depth == 0) {
    error(303);
    return;
  }
  const warning_entry &e = wstack.entries[--wstack.depth];
  messages[e.number].cls = e.cls;
}

void make_c99_messages_mandatory() {
  for (int n : {67, 161, 155, 156}) {
    messages[n].cls |= MSG_MANDATORY;
    messages[n].cls &= ~MSG_SUPPRESSED;
  }
}

int warning_stack_depth() { return wstack.depth + wstack.unrecorded; }

void warning_stack_reset() { wstack = warning_stack{}; }

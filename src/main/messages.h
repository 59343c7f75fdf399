// The one table of numbered diagnostics.
#pragma once

enum message_class : int {
  MSG_ERROR = 0x1,
  MSG_WARNING = 0x2,
  MSG_MANDATORY = 0x4,
  MSG_INTERNAL = 0x8,
  MSG_FATAL = 0x10,
  MSG_SUPPRESSED = 0x40,
  MSG_PREPROCESSOR = 0x80,
  MSG_NO_LINE = 0x100,
  MSG_IN_FUNCTION = 0x200,
  MSG_IC_LINE = 0x400,
  MSG_NO_LIMIT = 0x800,
};

struct message_desc {
  const char *text;  // printf format
  int cls;           // message_class bits; changed at run time by -dontwarn, -warn, pragmas
};

constexpr int MESSAGE_COUNT = 375;
extern message_desc messages[MESSAGE_COUNT + 1];  // a last record with empty text ends it

// Messages that the table above has no record for: the fourteen preprocessor
// texts of the directives, the three of macro definitions and calls, and the
// parser's limit on nested expressions, the same limit in #if expressions
// (reported with the directive's line), and objects larger than the target
// can address.  They are numbered after the table, 375 to 394, in the order
// below.  The table-end record
// stays at 375, so these numbers are not handles for -dontwarn, -warn or the
// warning pragmas (those refuse numbers from 375 with message 159); only the
// all-messages forms -dontwarn=-1 and -warn=-1 reach them, and the warnings
// among them are mandatory as the table's standard preprocessor warnings are.
constexpr int EXTRA_MESSAGE_FIRST = MESSAGE_COUNT;
constexpr int EXTRA_MESSAGE_COUNT = 20;
constexpr int PP_EXTRA_MESSAGE_COUNT = 17;       // 375 to 391
constexpr int MSG_EXPRESSION_TOO_DEEP = 392;     // fatal
constexpr int MSG_IF_EXPRESSION_TOO_DEEP = 393;  // fatal, preprocessor
constexpr int MSG_OBJECT_TOO_LARGE = 394;
constexpr int ALL_MESSAGE_COUNT = EXTRA_MESSAGE_FIRST + EXTRA_MESSAGE_COUNT;
extern message_desc extra_messages[EXTRA_MESSAGE_COUNT];

// Record of message n (0 to ALL_MESSAGE_COUNT-1), or nullptr.
message_desc *message_record(int n);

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

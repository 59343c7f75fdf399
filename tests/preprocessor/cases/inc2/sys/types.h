/* Has no guard, so a second inclusion would repeat the typedef. */
typedef int second_types;

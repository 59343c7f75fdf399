// The rules of MISRA C:2004 with their headlines, in chapter order.
#include "main/misra.h"

namespace {
// Message class stored in the cls field of each row written with R below, so the 141 rules share
// one value and a change here reaches them all at once. The closing row is written without R and
// carries class 0 instead. The unnamed namespace keeps the constant local to this source file. R
// takes no class argument, so giving a single rule another class means writing its row with plain
// braces and all four fields.
constexpr int REPORT_CLASS = 0x5;
}

// Builds one misra_rule in field order and adds the class itself: R(8, 10, "text") becomes {8, 10,
// "text", REPORT_CLASS}. Chapter and rule stay separate integers, so 8.1 and 8.10 are different
// rules, which a decimal number could not express. A headline spread over several lines is still
// one argument, because adjacent string literals are joined and commas inside quotes do not split
// macro arguments. The pieces join without a separator, so the space at a break has to stand
// inside one of them. A comma between two pieces would make a fourth argument and fail to compile.
#define R(chapter, rule, headline) {chapter, rule, headline, REPORT_CLASS}

// Holds 141 rules plus the closing row, whose chapter 0 belongs to no rule and so can end a
// search. Adding a row without raising MISRA_2004_RULE_COUNT fails to compile; removing one
// without lowering it leaves an extra zeroed row with a null headline at the end. Chapter 19
// reaches rule 17 and the last chapter is 21, the limits that size rules_2004 in misra_state, so a
// higher number needs those constants raised too. The extern declaration in the header gives this
// const array external linkage; without it the table would be local to this source file.
const misra_rule misra_2004_rules[MISRA_2004_RULE_COUNT + 1] = {
    // 1 Environment
    R(1, 1, "All code shall conform to ISO/IEC 9899:1990 \"Programming languages - C\", amended and "
            "corrected by ISO/IEC 9899/COR1:1995, ISO/IEC 9899/AMD1:1995, and ISO/IEC 9899/COR2:1996."),
    R(1, 2, "No reliance shall be placed on undefined or unspecified behaviour."),
    R(1, 3, "Multiple compilers and/or languages shall only be used if there is a common defined "
            "interface standard for object code to which the languages/compilers/assemblers conform."),
    R(1, 4, "The compiler/linker shall be checked to ensure that 31 character significance and case "
            "sensitivity are supported for external identifiers."),
    R(1, 5, "Floating-point implementations should comply with a defined floating-point standard."),
    // 2 Language extensions
    R(2, 1, "Assembly language shall be encapsulated and isolated."),
    R(2, 2, "Source code shall only use /* ... */ style comments."),
    R(2, 3, "The character sequence /* shall not be used within a comment."),
    R(2, 4, "Sections of code should not be \"commented out\"."),
    // 3 Documentation
    R(3, 1, "All usage of implementation-defined behaviour shall be documented."),
    R(3, 2, "The character set and the corresponding encoding shall be documented."),
    R(3, 3, "The implementation of integer division in the chosen compiler should be determined, "
            "documented and taken into account."),
    R(3, 4, "All uses of the #pragma directive shall be documented and explained."),
    R(3, 5, "The implementation defined behaviour and packing of bitfields shall be documented if "
            "being relied upon."),
    R(3, 6, "All libraries used in production code shall be written to comply with the provisions "
            "of this document, and shall have been subject to appropriate validation."),
    // 4 Character sets
    R(4, 1, "Only those escape sequences that are defined in the ISO C standard shall be used."),
    R(4, 2, "Trigraphs shall not be used."),
    // 5 Identifiers
    R(5, 1, "Identifiers (internal and external) shall not rely on the significance of more than "
            "31 characters."),
    R(5, 2, "Identifiers in an inner scope shall not use the same name as an identifier in an "
            "outer scope, and therefore hide that identifier."),
    R(5, 3, "A typedef name shall be a unique identifier."),
    R(5, 4, "A tag name shall be a unique identifier."),
    R(5, 5, "No object or function identifier with static storage duration should be reused."),
    R(5, 6, "No identifier in one name space should have the same spelling as an identifier in "
            "another name space, with the exception of structure member and union member names."),
    R(5, 7, "No identifier name should be reused."),
    // 6 Types
    R(6, 1, "The plain char type shall be used only for the storage and use of character values."),
    R(6, 2, "signed and unsigned char type shall be used only for the storage and use of numeric "
            "values."),
    R(6, 3, "typedefs that indicate size and signedness should be used in place of the basic "
            "types."),
    R(6, 4, "Bit fields shall only be defined to be of type unsigned int or signed int."),
    R(6, 5, "Bit fields of signed type shall be at least 2 bits long."),
    // 7 Constants
    R(7, 1, "Octal constants (other than zero) and octal escape sequences shall not be used."),
    // 8 Declarations and definitions
    R(8, 1, "Functions shall have prototype declarations and the prototype shall be visible at "
            "both the function definition and call."),
    R(8, 2, "Whenever an object or function is declared or defined, its type shall be explicitly "
            "stated."),
    R(8, 3, "For each function parameter the type given in the declaration and definition shall "
            "be identical, and the return types shall also be identical."),
    R(8, 4, "If objects or functions are declared more than once their types shall be "
            "compatible."),
    R(8, 5, "There shall be no definitions of objects or functions in a header file."),
    R(8, 6, "Functions shall be declared at file scope."),
    R(8, 7, "Objects shall be defined at block scope if they are only accessed from within a "
            "single function."),
    R(8, 8, "An external object or function shall be declared in one and only one file."),
    R(8, 9, "An identifier with external linkage shall have exactly one external definition."),
    R(8, 10, "All declarations and definitions of objects or functions at file scope shall have "
             "internal linkage unless external linkage is required."),
    R(8, 11, "The static storage class specifier shall be used in definitions and declarations of "
             "objects and functions that have internal linkage."),
    R(8, 12, "When an array is declared with external linkage, its size shall be stated "
             "explicitly or defined implicitly by initialisation."),
    // 9 Initialisation
    R(9, 1, "All automatic variables shall have been assigned a value before being used."),
    R(9, 2, "Braces shall be used to indicate and match the structure in the non-zero "
            "initialisation of arrays and structures."),
    R(9, 3, "In an enumerator list, the \"=\" construct shall not be used to explicitly "
            "initialise members other than the first, unless all items are explicitly "
            "initialised."),
    // 10 Arithmetic type conversions
    R(10, 1, "The value of an expression of integer type shall not be implicitly converted to a "
             "different underlying type if: (a) it is not a conversion to a wider integer type of "
             "the same signedness, or (b) the expression is complex, or (c) the expression is not "
             "constant and is a function argument, or (d) the expression is not constant and is a "
             "return expression."),
    R(10, 2, "The value of an expression of floating type shall not be implicitly converted to a "
             "different type if: (a) it is not a conversion to a wider floating type, or (b) the "
             "expression is complex, or (c) the expression is a function argument, or (d) the "
             "expression is a return expression."),
    R(10, 3, "The value of a complex expression of integer type shall only be cast to a type of "
             "the same signedness that is no wider than the underlying type of the expression."),
    R(10, 4, "The value of a complex expression of floating type shall only be cast to a floating "
             "type that is narrower or of the same size."),
    R(10, 5, "If the bitwise operators ~ and << are applied to an operand of underlying type "
             "unsigned char or unsigned short, the result shall be immediately cast to the "
             "underlying type of the operand."),
    R(10, 6, "A \"U\" suffix shall be applied to all constants of unsigned type."),
    // 11 Pointer type conversions
    R(11, 1, "Conversions shall not be performed between a pointer to a function and any type "
             "other than an integral type."),
    R(11, 2, "Conversions shall not be performed between a pointer to object and any type other "
             "than an integral type, another pointer to object type or a pointer to void."),
    R(11, 3, "A cast should not be performed between a pointer type and an integral type."),
    R(11, 4, "A cast should not be performed between a pointer to object type and a different "
             "pointer to object type."),
    R(11, 5, "A cast shall not be performed that removes any const or volatile qualification "
             "from the type addressed by a pointer."),
    // 12 Expressions
    R(12, 1, "Limited dependence should be placed on C's operator precedence rules in "
             "expressions."),
    R(12, 2, "The value of an expression shall be the same under any order of evaluation that "
             "the standard permits."),
    R(12, 3, "The sizeof operator shall not be used on expressions that contain side effects."),
    R(12, 4, "The right-hand operand of a logical && or || operator shall not contain side "
             "effects."),
    R(12, 5, "The operands of a logical && or || shall be primary-expressions."),
    R(12, 6, "The operands of logical operators (&&, || and !) should be effectively Boolean. "
             "Expressions that are effectively Boolean should not be used as operands to "
             "operators other than (&&, ||, !, =, ==, != and ?:)."),
    R(12, 7, "Bitwise operators shall not be applied to operands whose underlying type is "
             "signed."),
    R(12, 8, "The right-hand operand of a shift operator shall lie between zero and one less "
             "than the width in bits of the underlying type of the left-hand operand."),
    R(12, 9, "The unary minus operator shall not be applied to an expression whose underlying "
             "type is unsigned."),
    R(12, 10, "The comma operator shall not be used."),
    R(12, 11, "Evaluation of constant unsigned integer expressions should not lead to "
              "wrap-around."),
    R(12, 12, "The underlying bit representations of floating-point values shall not be used."),
    R(12, 13, "The increment (++) and decrement (--) operators should not be mixed with other "
              "operators in an expression."),
    // 13 Control statement expressions
    R(13, 1, "Assignment operators shall not be used in expressions that yield a Boolean "
             "value."),
    R(13, 2, "Tests of a value against zero should be made explicit, unless the operand is "
             "effectively Boolean."),
    R(13, 3, "Floating-point expressions shall not be tested for equality or inequality."),
    R(13, 4, "The controlling expression of a for statement shall not contain any objects of "
             "floating type."),
    R(13, 5, "The three expressions of a for statement shall be concerned only with loop "
             "control."),
    R(13, 6, "Numeric variables being used within a for loop for iteration counting shall not "
             "be modified in the body of the loop."),
    R(13, 7, "Boolean operations whose results are invariant shall not be permitted."),
    // 14 Control flow
    R(14, 1, "There shall be no unreachable code."),
    R(14, 2, "All non-null statements shall either: (a) have at least one side effect however "
             "executed, or (b) cause control flow to change."),
    R(14, 3, "Before preprocessing, a null statement shall only occur on a line by itself; it "
             "may be followed by a comment provided that the first character following the null "
             "statement is a white-space character."),
    R(14, 4, "The goto statement shall not be used."),
    R(14, 5, "The continue statement shall not be used."),
    R(14, 6, "For any iteration statement there shall be at most one break statement used for "
             "loop termination."),
    R(14, 7, "A function shall have a single point of exit at the end of the function."),
    R(14, 8, "The statement forming the body of a switch, while, do ... while or for statement "
             "shall be a compound statement."),
    R(14, 9, "An if (expression) construct shall be followed by a compound statement. The else "
             "keyword shall be followed by either a compound statement, or another if "
             "statement."),
    R(14, 10, "All if ... else if constructs shall be terminated with an else clause."),
    // 15 Switch statements
    R(15, 1, "A switch label shall only be used when the most closely-enclosing compound "
             "statement is the body of a switch statement."),
    R(15, 2, "An unconditional break statement shall terminate every non-empty switch clause."),
    R(15, 3, "The final clause of a switch statement shall be the default clause."),
    R(15, 4, "A switch expression shall not represent a value that is effectively Boolean."),
    R(15, 5, "Every switch statement shall have at least one case clause."),
    // 16 Functions
    R(16, 1, "Functions shall not be defined with a variable number of arguments."),
    R(16, 2, "Functions shall not call themselves, either directly or indirectly."),
    R(16, 3, "Identifiers shall be given for all of the parameters in a function prototype "
             "declaration."),
    R(16, 4, "The identifiers used in the declaration and definition of a function shall be "
             "identical."),
    R(16, 5, "Functions with no parameters shall be declared and defined with the parameter list "
             "void."),
    R(16, 6, "The number of arguments passed to a function shall match the number of "
             "parameters."),
    R(16, 7, "A pointer parameter in a function prototype should be declared as pointer to const "
             "if the pointer is not used to modify the addressed object."),
    R(16, 8, "All exit paths from a function with non-void return type shall have an explicit "
             "return statement with an expression."),
    R(16, 9, "A function identifier shall only be used with either a preceding &, or with a "
             "parenthesised parameter list, which may be empty."),
    R(16, 10, "If a function returns error information, then that error information shall be "
              "tested."),
    // 17 Pointers and arrays
    R(17, 1, "Pointer arithmetic shall only be applied to pointers that address an array or "
             "array element."),
    R(17, 2, "Pointer subtraction shall only be applied to pointers that address elements of "
             "the same array."),
    R(17, 3, ">, >=, <, <= shall not be applied to pointer types except where they point to the "
             "same array."),
    R(17, 4, "Array indexing shall be the only allowed form of pointer arithmetic."),
    R(17, 5, "The declaration of objects should contain no more than 2 levels of pointer "
             "indirection."),
    R(17, 6, "The address of an object with automatic storage shall not be assigned to another "
             "object that may persist after the first object has ceased to exist."),
    // 18 Structures and unions
    R(18, 1, "All structure and union types shall be complete at the end of a translation "
             "unit."),
    R(18, 2, "An object shall not be assigned to an overlapping object."),
    R(18, 3, "An area of memory shall not be reused for unrelated purposes."),
    R(18, 4, "Unions shall not be used."),
    // 19 Preprocessing directives
    R(19, 1, "#include statements in a file should only be preceded by other preprocessor "
             "directives or comments."),
    R(19, 2, "Non-standard characters should not occur in header file names in #include "
             "directives."),
    R(19, 3, "The #include directive shall be followed by either a <filename> or \"filename\" "
             "sequence."),
    R(19, 4, "C macros shall only expand to a braced initialiser, a constant, a string literal, "
             "a parenthesised expression, a type qualifier, a storage class specifier, or a "
             "do-while-zero construct."),
    R(19, 5, "Macros shall not be #define'd or #undef'd within a block."),
    R(19, 6, "#undef shall not be used."),
    R(19, 7, "A function should be used in preference to a function-like macro."),
    R(19, 8, "A function-like macro shall not be invoked without all of its arguments."),
    R(19, 9, "Arguments to a function-like macro shall not contain tokens that look like "
             "preprocessing directives."),
    R(19, 10, "In the definition of a function-like macro each instance of a parameter shall be "
              "enclosed in parentheses unless it is used as the operand of # or ##."),
    R(19, 11, "All macro identifiers in preprocessor directives shall be defined before use, "
              "except in #ifdef and #ifndef preprocessor directives and the defined() "
              "operator."),
    R(19, 12, "There shall be at most one occurrence of the # or ## operators in a single macro "
              "definition."),
    R(19, 13, "The # and ## operators should not be used."),
    R(19, 14, "The defined preprocessor operator shall only be used in one of the two standard "
              "forms."),
    R(19, 15, "Precautions shall be taken in order to prevent the contents of a header file "
              "being included twice."),
    R(19, 16, "Preprocessing directives shall be syntactically meaningful even when excluded by "
              "the preprocessor."),
    R(19, 17, "All #else, #elif and #endif preprocessor directives shall reside in the same file "
              "as the #if or #ifdef directive to which they are related."),
    // 20 Standard libraries
    R(20, 1, "Reserved identifiers, macros and functions in the standard library, shall not be "
             "defined, redefined or undefined."),
    R(20, 2, "The names of standard library macros, objects and functions shall not be "
             "reused."),
    R(20, 3, "The validity of values passed to library functions shall be checked."),
    R(20, 4, "Dynamic heap memory allocation shall not be used."),
    R(20, 5, "The error indicator errno shall not be used."),
    R(20, 6, "The macro offsetof, in library <stddef.h>, shall not be used."),
    R(20, 7, "The setjmp macro and the longjmp function shall not be used."),
    R(20, 8, "The signal handling facilities of <signal.h> shall not be used."),
    R(20, 9, "The input/output library <stdio.h> shall not be used in production code."),
    R(20, 10, "The library functions atof, atoi and atol from library <stdlib.h> shall not be "
              "used."),
    R(20, 11, "The library functions abort, exit, getenv and system from library <stdlib.h> "
              "shall not be used."),
    R(20, 12, "The time handling functions of library <time.h> shall not be used."),
    // 21 Run-time failures
    R(21, 1, "Minimisation of run-time failures shall be ensured by the use of at least one of: "
             "(a) static analysis tools/techniques; (b) dynamic testing; (c) explicit coding for "
             "the avoidance of run-time failures."),
    {0, 0, "", 0},
};

#undef R

// The by-products of the token stream: the preprocessed text file and token
// objects (writing and replay).
#pragma once
#include <cstdio>

#include "preprocessor/preprocessor.h"

// Preprocessed text: "#line" lines where the file changes, every token on its
// source line.
void e_file_reset();
void e_file_write(FILE *f, const Token &t);
// Flushes the E file; a write that failed is reported and ends the run.
void e_file_flush(FILE *f);

// Token objects: kind byte, text and a zero byte for kinds 3 to 9, every byte
// scrambled with the running counter.
void token_object_write(FILE *f, const Token &t);
// False at the end of the object.
bool token_object_read(FILE *f, Token &t);

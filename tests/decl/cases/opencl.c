/* Uses vector type names of 4, 2, 16 and 3 elements without declaring them. */
float4 v;
uint2 u;
char16 c;
int3 i;

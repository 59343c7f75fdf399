/* Combines the type long long with restrict as an ordinary variable name. */
long long ll;
int restrict;

/* Reaching the closing brace of main returns 0. */
int main(void)
{
}

/* A comparison done by a runtime routine whose first operand waits in a
   scratch register: loading the second argument must not overwrite it. */
int same(unsigned u, double d) { return (float)u == d; }

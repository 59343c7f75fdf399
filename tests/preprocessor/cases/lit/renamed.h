/* Shows the file name and line number before and after #line. */
__FILE__ __LINE__
#line 20 "elsewhere.h"
__FILE__ __LINE__

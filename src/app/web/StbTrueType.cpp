// stb's TrueType reader, compiled into the page: Debian's compiled copy of it is for the desktop only.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

// stb's Ogg Vorbis decoder, compiled here once; other files include <stb_vorbis.h> with
// STB_VORBIS_HEADER_ONLY.
#include <stb_vorbis.h>

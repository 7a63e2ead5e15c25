#pragma once
// OpenGL ES 3.0 for the renderer: through libepoxy on the desktop; in the browser WebGL2
// is ES 3.0 itself and needs no loader. Include before SDL headers.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

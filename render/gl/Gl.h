#pragma once
// The one way into GLES 3.0 for the renderer (desktop Mesa, the software driver, WebGL 2).
#include <GLES3/gl3.h>

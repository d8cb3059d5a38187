/*
 * Keeps one pointer per listed GL function, null until load() asks the context for each by name,
 * stopping with false at the first name it cannot supply.
 */
#include "platform/render/gl/Gl.h"

namespace ts::gl {

#define TS_GL_DEFINE(type, name) type name = nullptr;
TS_GL_FUNCTIONS(TS_GL_DEFINE)
#undef TS_GL_DEFINE

bool load(void* (*getProc)(const char*), const char** missing) {
#define TS_GL_LOAD(type, name)                     \
    name = reinterpret_cast<type>(getProc(#name)); \
    if (!name) {                                   \
        if (missing) *missing = #name;             \
        return false;                              \
    }
    TS_GL_FUNCTIONS(TS_GL_LOAD)
#undef TS_GL_LOAD
    return true;
}

}  // namespace ts::gl

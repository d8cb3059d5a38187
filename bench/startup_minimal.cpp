// The yardstick for start-up: the least a game must do to show a frame — SDL with a 1280x720
// OpenGL 3.3 core window, one clear, one present — then exit.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "startup_minimal: %s\n", SDL_GetError());
        return 1;
    }
    // Attributes are read when the window and context are created, so they have to be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("startup", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                          720, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    // A missing window skips the context, so the single check below catches both failures and
    // SDL_GetError still describes the call that failed.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "startup_minimal: %s\n", SDL_GetError());
        return 1;
    }
    using ClearColor = void(APIENTRY*)(float, float, float, float);
    using Clear = void(APIENTRY*)(unsigned);
    // The lookups come after SDL_GL_CreateContext, which also makes the context current; some
    // platforms resolve GL entry points only then.
    auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    SDL_PumpEvents();
    clearColor(0.02f, 0.15f, 0.25f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    // bench/startup.cpp searches stderr for exactly these words. With other wording its time stays
    // at -1 and the run counts as failed.
    std::fprintf(stderr, "first frame presented\n");
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

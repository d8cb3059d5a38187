#pragma once
// Size of the drawable area in pixels. The window keeps it current; headless runs use 1920x1080.
namespace ts {

class Screen {
public:
    static int width() { return size().w; }
    static int height() { return size().h; }
    static void setSize(int w, int h) {
        size().w = w > 0 ? w : 1;
        size().h = h > 0 ? h : 1;
    }

private:
    struct Size {
        int w = 1920;
        int h = 1080;
    };
    static Size& size() {
        static Size s;
        return s;
    }
};

}  // namespace ts

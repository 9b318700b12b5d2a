// The floor of the start benchmark (bench/start.cpp): a program that links
// GLUT and GL alone, opens the window the sample game opens (the same display
// string, place, size and title), draws one cleared frame, swaps it, marks it
// in the file named by ORRERY_FRAME_MARK as the engine marks its frames, and
// waits to be ended.

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

namespace {

void idle() {}

void display() {
    glClearColor(0, 0, 0, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
    if (const char* mark = std::getenv("ORRERY_FRAME_MARK")) {
        if (FILE* file = std::fopen(mark, "w")) {
            std::fputs("1", file);
            std::fclose(file);
        }
    }
    glutDisplayFunc(idle);
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayString("rgba double depth=24 stencil");
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(1024, 768);
    glutCreateWindow("Orrery sample");
    glutDisplayFunc(display);
    glutMainLoop();
    return 0;
}

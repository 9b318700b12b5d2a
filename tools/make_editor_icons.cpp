// Draws the editor's pictures into a folder as TGA files: the 64 x 64 button
// icons named on the command line, the 32 x 32 cursor "mouse.tga" and the
// 256 x 64 banner "rendering.tga". The build packs them into
// tools/developer.kxt beside the developer overlay's badge.
//   make_editor_icons <folder> <file>...
// Every picture is drawn here from lines, discs and boxes; an unknown name
// is an error.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>

#include "canvas.hpp"

namespace {

// Shared palette, in the order red, green, blue, alpha; 255 is opaque. A change here reaches each
// picture that uses the name, while a shade needed in one place only is written out at the call.
const Rgba white{235, 235, 235, 255};
const Rgba grey{150, 150, 150, 255};
const Rgba dark{40, 40, 48, 255};
const Rgba orange{255, 160, 40, 255};
const Rgba yellow{255, 220, 60, 255};
const Rgba red{230, 60, 50, 255};
const Rgba green{90, 210, 90, 255};
const Rgba blue{90, 150, 255, 255};

// A word centred on a 64-pixel icon.
void centredWord(Canvas& c, const char* word, float y, float scale, Rgba colour) {
    // A letter takes 6 columns times scale, the last of them a gap, which the final letter does
    // not need. "UV" at scale 3 is (12 - 1) * 3 = 33 wide and starts at 15.5. The word needs at
    // least one letter: strlen is unsigned, so 0 - 1 would wrap to a huge number.
    const float wide = (6 * std::strlen(word) - 1) * scale;
    c.text(word, (c.width - wide) / 2, y, scale, colour);
}

// A cube seen from above and in front: its outline, and the three faces
// filled when shaded is true.
void cube(Canvas& c, float cx, float cy, float size, Rgba edge, bool shaded) {
    // The corners are offsets of half and a quarter of size. For the cube at (32, 36) with size
    // 36, h is 18 and q is 9: top (32, 9), left (14, 18), right (50, 18), middle (32, 27),
    // bottomLeft (14, 45), bottomRight (50, 45), bottom (32, 54). The "edges", "polys" and
    // "points" icons repeat these numbers by hand, so a change to this geometry has to be carried
    // over to them.
    const float h = size / 2, q = size / 4;
    const std::pair<float, float> top = {cx, cy - h - q}, left = {cx - h, cy - h}, right = {cx + h, cy - h},
                                  middle = {cx, cy - q}, bottomLeft = {cx - h, cy + q}, bottomRight = {cx + h, cy + q},
                                  bottom = {cx, cy + h};
    if (shaded) {
        // Light top, mid left and dark right face, so the cube reads as lit from above.
        c.polygon({top, right, middle, left}, Rgba{200, 200, 210, 255});
        c.polygon({left, middle, bottom, bottomLeft}, Rgba{140, 140, 150, 255});
        c.polygon({middle, right, bottomRight, bottom}, Rgba{100, 100, 110, 255});
    }
    // The nine edges that can be seen; the three that meet at the hidden back corner are left out.
    // They come after the faces so that the fill does not cover them.
    const std::pair<float, float> edges[][2] = {{top, right},          {right, middle},      {middle, left},
                                                {left, top},           {left, bottomLeft},   {bottomLeft, bottom},
                                                {bottom, bottomRight}, {bottomRight, right}, {middle, bottom}};
    for (const auto& e : edges) c.line(e[0].first, e[0].second, e[1].first, e[1].second, 3, edge);
}

// The body reaches from cy - 12 to cy + 14 and the knob on top up to cy - 18, so the whole is
// centred two pixels above cy: a cy of 34 centres it on a 64-pixel icon. The lens sits at cy + 1,
// the middle of the body.
void camera(Canvas& c, float cx, float cy) {
    c.box(cx - 20, cy - 12, cx + 20, cy + 14, white);
    c.box(cx - 12, cy - 18, cx - 2, cy - 12, white);
    c.disc(cx, cy + 1, 10, dark);
    c.disc(cx, cy + 1, 6, blue);
}

// Corner brackets around the icon, as a view's frame.
void corners(Canvas& c) {
    const float a = 8, b = 56, l = 12;
    // Each of the four corners gets two arms that point inward: from 8 to 20, or from 56 back to
    // 44. Comparing floats with == is exact here because x and y are plain copies of a and b.
    for (float x : {a, b})
        for (float y : {a, b}) {
            c.line(x, y, x + (x == a ? l : -l), y, 4, white);
            c.line(x, y, x, y + (y == a ? l : -l), 4, white);
        }
}

void page(Canvas& c, float x0, float y0, float x1, float y1) {
    c.box(x0, y0, x1, y1, white);
    // Text lines every 7 pixels, starting 8 below the top edge and stopping short of the last 4. A
    // page from y 6 to 58 gets lines at 14, 21, 28, 35, 42 and 49.
    for (float y = y0 + 8; y < y1 - 4; y += 7) c.line(x0 + 5, y, x1 - 5, y, 2, grey);
}

void curvedArrow(Canvas& c, bool toLeft) {
    // Half a ring over the top, the head at the end that points down.
    c.ring(32, 36, 16, 5, white, 0, 180);
    // The ring's ends lie at 32 - 16 and 32 + 16. The head is centred on one of them, and its base
    // at y 34 is two pixels above the ring's centre line, so head and arc overlap without a gap.
    const float x = toLeft ? 16 : 48;
    c.polygon({{x - 9, 34}, {x + 9, 34}, {x, 46}}, white);
}

// The icon pictures, by file name.
const std::map<std::string, std::function<void(Canvas&)>>& icons() {
    // Built on the first call and kept until the program ends, so later calls return the same map
    // and iterators into it stay valid. A new icon needs an entry here and its name on the command
    // line.
    static const std::map<std::string, std::function<void(Canvas&)>> drawings = {
        {"camera.tga", [](Canvas& c) { camera(c, 32, 34); }},
        {"objects.tga", [](Canvas& c) { cube(c, 32, 36, 36, white, true); }},
        {"edges.tga",
         [](Canvas& c) {
             cube(c, 32, 36, 36, grey, false);
             // The two strokes join at (32, 45) and together mark the cube's front upright edge,
             // from middle to bottom.
             c.line(32, 45, 32, 54, 5, orange);
             c.line(32, 27, 32, 45, 5, orange);
         }},
        {"polys.tga",
         [](Canvas& c) {
             cube(c, 32, 36, 36, grey, false);
             // The cube's top face: top, right, middle and left as cube() works them out for these
             // arguments.
             c.polygon({{32, 9}, {50, 18}, {32, 27}, {14, 18}}, orange);
         }},
        {"points.tga",
         [](Canvas& c) {
             cube(c, 32, 36, 36, grey, false);
             for (auto p : {std::pair<float, float>{32, 9}, {14, 18}, {50, 18}, {32, 27}, {14, 45}, {50, 45}, {32, 54}})
                 c.disc(p.first, p.second, 4, orange);
         }},
        {"pos.tga",
         [](Canvas& c) {
             c.arrow(32, 32, 32, 6, 4, white);
             c.arrow(32, 32, 32, 58, 4, white);
             c.arrow(32, 32, 6, 32, 4, white);
             c.arrow(32, 32, 58, 32, 4, white);
         }},
        {"rot.tga",
         [](Canvas& c) {
             // The arc leaves out the 60 degrees at the upper right; the arrowhead sits at its
             // 60-degree end, near (42, 15).
             c.ring(32, 32, 20, 5, white, 60, 360);
             c.polygon({{42, 6}, {54, 18}, {38, 20}}, white);
         }},
        {"scale.tga",
         [](Canvas& c) {
             c.frame(8, 8, 56, 56, 3, grey);
             c.box(8, 38, 26, 56, white);
             c.arrow(26, 38, 52, 12, 4, white);
         }},
        {"properties.tga",
         [](Canvas& c) {
             for (float y : {16.0f, 32.0f, 48.0f}) {
                 c.disc(14, y, 4, orange);
                 c.line(24, y, 54, y, 4, white);
             }
         }},
        {"material.tga",
         [](Canvas& c) {
             // Each disc is smaller, lighter and further to the upper left than the one before and
             // lies wholly inside it, which gives a shaded ball with a highlight.
             c.disc(32, 32, 24, Rgba{70, 110, 200, 255});
             c.disc(28, 28, 17, Rgba{100, 150, 235, 255});
             c.disc(24, 23, 7, Rgba{220, 235, 255, 255});
         }},
        {"uv.tga",
         [](Canvas& c) {
             // Lines at 8, 20, 32, 44 and 56. These whole numbers are exact as floats, so the <=
             // test does reach the last line.
             for (float v = 8; v <= 56; v += 12) {
                 c.line(v, 8, v, 56, 1.5f, grey);
                 c.line(8, v, 56, v, 1.5f, grey);
             }
             centredWord(c, "UV", 22, 3, white);
         }},
        {"script.tga",
         [](Canvas& c) {
             page(c, 12, 6, 52, 58);
             c.text("LUA", 15, 40, 2, blue);
         }},
        {"explorer.tga",
         [](Canvas& c) {
             c.line(14, 12, 14, 50, 3, white);
             for (float y : {24.0f, 38.0f, 50.0f}) {
                 c.line(14, y, 28, y, 3, white);
                 c.box(30, y - 5, 52, y + 5, orange);
             }
             // Drawn last, to cover the upper end of the trunk line that starts at y 12.
             c.box(8, 6, 20, 16, white);
         }},
        {"cube.tga",
         [](Canvas& c) {
             // Smaller than in the other icons and moved left and down, which leaves the upper
             // right corner to the green plus sign.
             cube(c, 28, 38, 34, white, true);
             c.line(50, 6, 50, 22, 4, green);
             c.line(42, 14, 58, 14, 4, green);
         }},
        {"grid.tga",
         [](Canvas& c) {
             for (float v = 10; v <= 54; v += 11) {
                 c.line(v, 10, v, 54, 3, white);
                 c.line(10, v, 54, v, 3, white);
             }
         }},
        {"light.tga",
         [](Canvas& c) {
             // Eight rays, 45 degrees apart, from 18 to 27 pixels off the centre; the disc of
             // radius 13 leaves a gap before them.
             for (int k = 0; k < 8; ++k) {
                 float a = k * 3.14159265f / 4;
                 c.line(32 + std::cos(a) * 18, 32 + std::sin(a) * 18, 32 + std::cos(a) * 27, 32 + std::sin(a) * 27, 3,
                        yellow);
             }
             c.disc(32, 32, 13, yellow);
         }},
        {"spotlight.tga",
         [](Canvas& c) {
             c.polygon({{32, 14}, {10, 56}, {54, 56}}, Rgba{255, 220, 60, 120});
             c.disc(32, 12, 8, yellow);
         }},
        {"ls.tga",
         [](Canvas& c) {
             // Tiles step by 11 pixels, so the columns span 10-20, 21-31, 32-42 and 43-53. The
             // parity of x + y alternates the two shades.
             for (int y = 0; y < 4; ++y)
                 for (int x = 0; x < 4; ++x)
                     c.box(10 + x * 11, 14 + y * 11, 20 + x * 11, 24 + y * 11,
                           (x + y) % 2 ? Rgba{90, 90, 100, 255} : Rgba{220, 220, 200, 255});
             c.disc(50, 12, 8, yellow);
         }},
        {"delete.tga",
         [](Canvas& c) {
             c.line(14, 14, 50, 50, 7, red);
             c.line(50, 14, 14, 50, 7, red);
         }},
        {"open.tga",
         [](Canvas& c) {
             c.polygon({{8, 16}, {24, 16}, {28, 22}, {56, 22}, {56, 52}, {8, 52}}, Rgba{200, 160, 70, 255});
             c.polygon({{14, 30}, {60, 30}, {54, 52}, {8, 52}}, orange);
         }},
        {"save.tga",
         [](Canvas& c) {
             c.polygon({{8, 8}, {48, 8}, {56, 16}, {56, 56}, {8, 56}}, blue);
             c.box(18, 8, 44, 22, white);
             c.box(16, 32, 48, 56, white);
             c.line(20, 40, 44, 40, 2, grey);
             c.line(20, 47, 44, 47, 2, grey);
         }},
        {"cd.tga",
         [](Canvas& c) {
             c.disc(32, 32, 25, Rgba{200, 205, 220, 255});
             c.ring(32, 32, 18, 3, Rgba{160, 200, 240, 255});
             c.disc(32, 32, 6, dark);
         }},
        {"copy.tga",
         [](Canvas& c) {
             page(c, 8, 6, 38, 44);
             page(c, 26, 20, 56, 58);
         }},
        {"paste.tga",
         [](Canvas& c) {
             c.box(10, 10, 54, 58, Rgba{170, 120, 60, 255});
             c.box(22, 5, 42, 15, grey);
             page(c, 16, 18, 48, 54);
         }},
        {"cut.tga",
         [](Canvas& c) {
             c.line(20, 8, 44, 44, 4, white);
             c.line(44, 8, 20, 44, 4, white);
             c.ring(18, 50, 7, 4, red);
             c.ring(46, 50, 7, 4, red);
         }},
        {"undo.tga", [](Canvas& c) { curvedArrow(c, true); }},
        {"redo.tga", [](Canvas& c) { curvedArrow(c, false); }},
        {"quit.tga",
         [](Canvas& c) {
             // The start angle is above the end angle: the arc is meant to go from 120 degrees on
             // through the bottom to 60, leaving the top open for the bar.
             c.ring(32, 34, 20, 6, red, 120, 60);
             c.line(32, 8, 32, 32, 6, red);
         }},
        {"frameselection.tga",
         [](Canvas& c) {
             corners(c);
             c.box(24, 24, 40, 40, orange);
         }},
        {"frameall.tga",
         [](Canvas& c) {
             corners(c);
             c.box(16, 16, 28, 28, white);
             c.box(36, 20, 48, 32, white);
             c.box(24, 36, 36, 48, white);
         }},
        {"hide.tga",
         [](Canvas& c) {
             c.ring(32, 52, 30, 4, white, 50, 130);
             c.ring(32, 12, 30, 4, white, 230, 310);
             c.disc(32, 32, 8, white);
             c.line(12, 54, 52, 10, 5, red);
         }},
        {"selectall.tga",
         [](Canvas& c) {
             // Dashes start at 8, 18, 28, 38 and 48 and are 5 long, so the last ends at 53. The
             // limit of 56 only comes into play if the step or the length changes.
             for (float t = 8; t < 56; t += 10) {
                 c.line(t, 8, std::min(t + 5, 56.0f), 8, 3, white);
                 c.line(t, 56, std::min(t + 5, 56.0f), 56, 3, white);
                 c.line(8, t, 8, std::min(t + 5, 56.0f), 3, white);
                 c.line(56, t, 56, std::min(t + 5, 56.0f), 3, white);
             }
             c.box(20, 20, 44, 44, orange);
         }},
        {"local.tga",
         [](Canvas& c) {
             c.arrow(16, 48, 50, 48, 3, red);
             c.arrow(16, 48, 16, 12, 3, green);
             c.text("L", 30, 18, 3, white);
         }},
        {"global.tga",
         [](Canvas& c) {
             c.ring(32, 32, 24, 3, white);
             c.line(8, 32, 56, 32, 2, white);
             // Doubling the x distance squeezes a circle of radius 24 into an ellipse 12 pixels to
             // each side and 24 up and down, a meridian of the globe. The squeeze thins the stroke
             // at the sides too.
             c.paint([](float x, float y) { return std::fabs(std::hypot((x - 32) * 2, y - 32) - 24) < 1.5f; }, white);
         }},
        {"snap.tga",
         [](Canvas& c) {
             c.ring(32, 30, 16, 10, red, 180, 360);
             // The legs carry on the half ring: a band 10 wide about radius 16 ends at x 11-21 and
             // 43-53, at the ring's centre height of 30.
             c.box(11, 12, 21, 30, red);
             c.box(43, 12, 53, 30, red);
             c.box(11, 8, 21, 14, white);
             c.box(43, 8, 53, 14, white);
         }},
        {"normals.tga",
         [](Canvas& c) {
             c.line(6, 52, 58, 52, 4, white);
             for (float x : {16.0f, 32.0f, 48.0f}) c.arrow(x, 52, x, 14, 3, blue);
         }},
        {"wireframe.tga",
         [](Canvas& c) {
             c.ring(32, 32, 24, 2.5f, white);
             c.paint([](float x, float y) { return std::fabs(std::hypot((x - 32) * 2.2f, y - 32) - 24) < 1.2f; },
                     white);
             c.paint([](float x, float y) { return std::fabs(std::hypot(x - 32, (y - 32) * 2.2f) - 24) < 1.2f; },
                     white);
         }},
        {"solo.tga",
         [](Canvas& c) {
             for (auto p : {std::pair<float, float>{14, 14}, {50, 14}, {14, 50}, {50, 50}})
                 c.ring(p.first, p.second, 6, 2, grey);
             c.disc(32, 32, 12, orange);
         }},
        {"expert.tga",
         [](Canvas& c) {
             std::vector<std::pair<float, float>> star;
             for (int k = 0; k < 10; ++k) {
                 // The points alternate between radius 26 and 11 every 36 degrees. As y grows
                 // downward, starting at minus a quarter turn puts the first tip straight up, at
                 // (32, 8). The lower tips reach only about y 55, hence the centre at 34 instead
                 // of 32.
                 float a = -3.14159265f / 2 + k * 3.14159265f / 5, r = k % 2 ? 11 : 26;
                 star.push_back({32 + std::cos(a) * r, 34 + std::sin(a) * r});
             }
             c.polygon(star, yellow);
         }},
        {"freecamera.tga",
         [](Canvas& c) {
             camera(c, 24, 34);
             // Lines that spread from one point stand for perspective; the orthographic icon below
             // has parallel ones. Both start at x 44, the right side of the camera body.
             c.line(44, 34, 60, 18, 3, grey);
             c.line(44, 34, 60, 50, 3, grey);
         }},
        {"freeorthographiccamera.tga",
         [](Canvas& c) {
             camera(c, 24, 34);
             c.line(44, 24, 60, 24, 3, grey);
             c.line(44, 44, 60, 44, 3, grey);
         }},
        {"topcamera.tga", [](Canvas& c) { centredWord(c, "TOP", 22, 3, white); }},
        {"frontcamera.tga", [](Canvas& c) { centredWord(c, "FRONT", 25, 2, white); }},
        {"rightcamera.tga", [](Canvas& c) { centredWord(c, "RIGHT", 25, 2, white); }},
    };
    return drawings;
}

// The editor's arrow cursor, its tip at the top-left corner.
Canvas cursor() {
    Canvas c(32, 32);
    const std::vector<std::pair<float, float>> arrow = {{1, 1},   {1, 24},  {7, 18}, {12, 29},
                                                        {16, 27}, {11, 17}, {19, 17}};
    c.polygon(arrow, Rgba{0, 0, 0, 255});
    std::vector<std::pair<float, float>> inner;
    // Moves each corner inward so that a black rim stays around the white. The threshold of 10
    // tells left from right and top from bottom for these points only: (1, 1) becomes (2.5, 3.5)
    // and (19, 17) becomes (17.8, 15.8). A changed outline needs this checked again.
    for (auto p : arrow)
        inner.push_back({p.first + (p.first < 10 ? 1.5f : -1.2f), p.second + (p.second < 10 ? 2.5f : -1.2f)});
    c.polygon(inner, white);
    return c;
}

// The banner shown while lightmaps are rebuilt.
Canvas banner() {
    Canvas c(256, 64);
    c.paint([](float x, float y) { return x > 2 && x < 254 && y > 2 && y < 62; }, Rgba{20, 24, 40, 200});
    c.frame(3, 3, 252, 60, 2, orange);
    c.text("RENDERING", 20, 18, 4, white);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_editor_icons <folder> <file>...\n");
        return 2;
    }
    std::error_code error;
    // The error is not looked at here; without a folder, the first save fails and reports it.
    std::filesystem::create_directories(argv[1], error);
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        Canvas picture(64, 64);
        if (name == "mouse.tga") {
            // Assigning replaces the whole canvas, size included: the cursor is 32 x 32 and the
            // banner 256 x 64.
            picture = cursor();
        } else if (name == "rendering.tga") {
            picture = banner();
        } else {
            auto found = icons().find(name);
            if (found == icons().end()) {
                std::fprintf(stderr, "make_editor_icons: no picture named %s\n", name.c_str());
                // Stops at the first unknown name; pictures saved before it stay in the folder.
                return 1;
            }
            found->second(picture);
        }
        const std::string file = (folder / name).string();
        if (!picture.save(file)) {
            std::fprintf(stderr, "make_editor_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}

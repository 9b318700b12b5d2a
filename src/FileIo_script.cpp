#include "FileIo_script.hpp"

#include <cmath>

#include "FileIo.hpp"
#include "ScriptConsole.hpp"
#include "script.hpp"

LuaType* luaImage = nullptr;

LuaType* imageTable() {
    //: image: named images whose pixels a script can read, write and save: image[name] is made by texture.load and
    //:   texture.add. The textures and lightmaps of a level file that level.load reads get an entry too (under the
    //:   names the file gives them), but their pixels went to the graphics card: their methods write a console line
    //:   (getValue answers zeros), unless an image of the same name loaded otherwise still holds its pixels. The
    //:   fields are copies taken when the entry was made; the functions are methods: image.stone:getValue(0, 0).
    if (!luaImage) luaImage = script()->add(String("image"));
    return luaImage;
}

void publishImage(const String& name, int width, int height, unsigned int bytesPerPixel) {
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = imageTable();
    // The new entry replaces the one of that name: its records go with it, or
    // every level load and image load would leave another set behind.
    if (LuaType* earlier = table->child(name)) host->remove(earlier);
    LuaType* entry = host->add(name, table);
    //: image.<image>.name: the image's name, its key in image.
    host->add(String("name"), name, entry);
    //: image.<image>.size: width and height in pixels.
    LuaType* size = host->add(String("size"), entry);
    host->add(String("x"), width, size);
    host->add(String("y"), height, size);
    //: image.<image>.bytesPerPixel: 3 (red, green, blue) or 4 (with alpha); 1 for a grey JPEG.
    host->add(String("bytesPerPixel"), bytesPerPixel, entry);
    //: image.<image>.getValue(x, y): the colour of pixel x, y (whole numbers; x from the left, y from the bottom row,
    //:   both from 0) as {r, g, b, a}, each 0 to 1 (a is 1 without alpha); outside the image zeros (a still 1 without
    //:   alpha) and a console line; for a number with a fraction the same zeros without a line.
    host->add(String("getValue"), luaGetImageValue, entry);
    //: image.<image>.setValue(x, y, r, g, b, a): sets pixel x, y (whole numbers, from the bottom-left corner) to r, g,
    //:   b and, for a 4-byte image, a (numbers 0 to 1, a value outside taken as 0 or 1; a may be left out). A texture
    //:   already made from the image does not change. Returns nothing.
    host->add(String("setValue"), luaSetImageValue, entry);
    //: image.<image>.save(path): writes the image to the file path (string, relative to the resource folder; ".bmp" or
    //:   ".tga" chooses the format). Returns nothing.
    host->add(String("save"), luaSaveImage, entry);
}

namespace {

// The first record of that name, or null. A record whose pixels were released
// (after an upload or the normal-map filter), or that never had any, counts
// as holding no image: the methods read and write pixels of live records only.
ImageData* findImage(const String& name) {
    for (ImageData& image : loadedImages) {
        if (image.name != name) continue;
        const bool usable = image.holdsPixels() && image.width > 0 && image.height > 0 &&
                            (image.bytesPerPixel == 1 || image.bytesPerPixel == 3 || image.bytesPerPixel == 4) &&
                            image.dataSize >= image.width * image.height * static_cast<int>(image.bytesPerPixel) &&
                            image.data.size() >= static_cast<size_t>(image.dataSize);
        return usable ? &image : nullptr;
    }
    return nullptr;
}

// The "name" field of the table a method is called on; empty without one.
String nameOf(const LuaType& self) {
    const LuaType* name = self.child("name");
    return name && name->type == LuaType::STRING ? name->text : String();
}

bool kinds(const LuaArgs& args, size_t count, bool firstIsTable, int kind) {
    if (args.size() < count) return false;
    for (size_t i = 0; i < count; ++i) {
        const int wanted = i == 0 && firstIsTable ? LuaType::TABLE : kind;
        if (args[i].type != wanted) return false;
    }
    return true;
}

// A channel value as a byte: below 0 counts as 0, above 1 as 1, otherwise
// truncated after scaling (0.5 gives 127).
unsigned char channelByte(double value) {
    if (!(value > 0)) return 0;
    if (value > 1) return 255;
    return static_cast<unsigned char>(value * 255);
}

}  // namespace

FloatVector4d getImageValue(String name, float x, float y) {
    FloatVector4d value;
    const ImageData* image = findImage(name);
    if (!image) {
        console()->write("getimagevalueerror");
        return value;
    }
    if (image->bytesPerPixel != 4) value.w = 1;
    if (x < 0 || x >= static_cast<float>(image->width) || y < 0 || y >= static_cast<float>(image->height)) {
        console()->write("get image error: out of bounds x:" + String(x) + " y:" + String(y) + " on image:" + name);
        return value;
    }
    if (x != std::floor(x) || y != std::floor(y)) return value;
    const size_t at = (static_cast<size_t>(y) * image->width + static_cast<size_t>(x)) * image->bytesPerPixel;
    const unsigned char* pixel = image->data.get() + at;
    // A grey pixel reads as the same value in all three colours.
    const bool grey = image->bytesPerPixel == 1;
    value.x = pixel[0] / 255.0f;
    value.y = pixel[grey ? 0 : 1] / 255.0f;
    value.z = pixel[grey ? 0 : 2] / 255.0f;
    if (image->bytesPerPixel == 4) value.w = pixel[3] / 255.0f;
    return value;
}

int luaGetImageValue(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 3 || !kinds(args, 3, true, LuaType::NUMBER)) {
        console()->write("getimagevalue bad args");
        return 0;
    }
    const FloatVector4d value = getImageValue(nameOf(args[0]), static_cast<float>(args[1].value.number),
                                              static_cast<float>(args[2].value.number));
    Script::resultTable(L);
    Script::result(L, String("r"), value.x);
    Script::result(L, String("g"), value.y);
    Script::result(L, String("b"), value.z);
    Script::result(L, String("a"), value.w);
    return 1;
}

int luaSetImageValue(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if ((args.size() != 6 && args.size() != 7) || !kinds(args, args.size(), true, LuaType::NUMBER)) {
        console()->write("set value error, bad args");
        return 0;
    }
    const double x = args[1].value.number, y = args[2].value.number;
    if (x != std::floor(x) || y != std::floor(y)) {
        console()->write("error, x and y must be integer values");
        return 0;
    }
    ImageData* image = findImage(nameOf(args[0]));
    if (!image) {
        console()->write("saveimageerror");
        return 0;
    }
    const char* outside = y >= image->height  ? "Error, y>height"
                          : y < 0             ? "Error, y<0"
                          : x >= image->width ? "Error, x>width"
                          : x < 0             ? "Error, x<0"
                                              : nullptr;
    if (outside) {
        console()->write(outside);
        return 0;
    }
    unsigned char* pixel =
        image->data.get() + (static_cast<size_t>(y) * image->width + static_cast<size_t>(x)) * image->bytesPerPixel;
    const unsigned char red = channelByte(args[3].value.number), green = channelByte(args[4].value.number),
                        blue = channelByte(args[5].value.number);
    if (image->bytesPerPixel == 1) {
        // A grey pixel takes the mean of the three colours.
        pixel[0] = static_cast<unsigned char>((red + green + blue) / 3);
        return 0;
    }
    pixel[0] = red;
    pixel[1] = green;
    pixel[2] = blue;
    if (args.size() == 7 && image->bytesPerPixel == 4) pixel[3] = channelByte(args[6].value.number);
    return 0;
}

bool saveImageFromScript(const String& file, const ImageData& image) {
    const Path path(file);
    if (saveImage(path, image)) return true;
    if (file.empty())
        console()->write("save error, no file name");
    else if (!imageCodec(path.getExtension(), ImageUse::write))
        console()->write("save error, unknown file type '" + path.getExtension() + "'");
    else
        console()->write("save error, could not write '" + file + "'");
    return false;
}

int luaSaveImage(lua_State* L) {
    // A path with a zero byte would be written under the name before it, a file the script did not name.
    const bool cut = holdsZeroByte(L, 2);
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 2 || args[0].type != LuaType::TABLE || args[1].type != LuaType::STRING || cut) {
        console()->write("save error, bad args");
        return 0;
    }
    const ImageData* image = findImage(nameOf(args[0]));
    if (!image) {
        console()->write("SAVE ERROR SOURCE NOT FOUND");
        return 0;
    }
    saveImageFromScript(args[1].text, *image);
    return 0;
}

#pragma once

// A thumbnail grid of a level: picture files shown as small textured quads in
// rows of the 2D overlay, for picture browsers driven by scripts. Pictures
// load lazily, when a thumbnail is first laid out on screen, and at most once
// each. The whole grid is one display list, replayed every frame and built
// again only when the grid changed (a method marked it dirty, or pos, scale
// or thumbnailSize moved).

#include <memory>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"

// One thumbnail, owned by its grid.
struct Thumb {
    FloatVector2d topLeft;                 // of its quad at the last rebuild
    FloatVector2d drawnSize;               // width and height at the last rebuild
    float rotation = 0;                    // degrees
    int glTexture = 0;                     // set by a successful load
    String file;                           // relative to the resource folder, as the script gave it
    bool loaded = false;                   // a load was tried, whether or not it worked
    FloatVector2d texExtent1, texExtent2;  // the texture's first two coordinate extents
};

class Thumbnails {
public:
    String name;
    bool visible = true;
    FloatVector3d pos;              // top-left corner (y upward from the top edge); z the depth of every quad
    FloatVector2d scale{500, 500};  // x: the grid's width, which decides the columns
    FloatVector3d rot;              // published; the drawing does not use it
    float thumbnailSize = 64;       // an unrotated thumbnail's width; its height is 0.75 of it
    int picsPerRow = 0;             // written at each rebuild: the columns less one
    bool mouseover = false;         // script-side state only
    String mouseoverThumbnail;      // script-side state only

    Thumbnails();
    ~Thumbnails();
    Thumbnails(const Thumbnails&) = delete;
    Thumbnails& operator=(const Thumbnails&) = delete;

    // Appends a file to the visible set: a known file again without testing
    // or loading it, a new one when it exists ("file <name> doesn't exist"
    // otherwise). False for an empty name or a missing file.
    bool add(String file);
    // The picture as the thumbnail's texture; false, with the console line,
    // when it cannot be read.
    bool load(Thumb& thumb, String file);
    // Once per frame from the overlay pass: rebuilds the list when needed and
    // replays it.
    void draw();
    // Emits the quads laid out at this rebuild; runs while the list compiles.
    void doDraw();

    void clear();                            // empties the visible set
    Array<String> currentlyVisible() const;  // the files drawn at the last rebuild, in order
    Array<String> getVisibleSet() const;
    void storeVisibleSet();
    void restoreVisibleSet();
    // Sets the thumbnail's rotation in degrees (it replaces the old one).
    void rotate(String file, float degrees);
    // The thumbnail of a file, or null: the lookup adds nothing.
    const Thumb* thumb(const String& file) const;
    // Whether the file was drawn at the last rebuild.
    bool isThumbVisible(const String& file) const;

private:
    // A thumbnail's place at this rebuild (a file in the set twice has two).
    struct Cell {
        Thumb* thumb;
        float x, y, w, h;
        FloatVector2d corners[4];  // texture coordinates: top-left, top-right, bottom-right, bottom-left
    };

    // Lays the visible set out, loads the pictures that come on screen for
    // the first time and fills drawnList and cells. Runs before the list is
    // compiled, so that no texture upload is recorded into it.
    void layOut();

    Array<std::unique_ptr<Thumb>> thumbs;  // every thumbnail ever made; never shrinks
    Map<String, int> index;                // file to position in thumbs
    Array<Thumb*> visibleSet;
    Array<Thumb*> storedSet;
    Array<Thumb*> drawnList;
    Array<Cell> cells;
    bool dirty = true;
    FloatVector3d lastPos;
    FloatVector2d lastScale;
    float lastThumbnailSize = 0;
    unsigned int glListName = 0;
};

#pragma once

// A vector picture (an SVG document) that is rasterised at whatever pixel
// size it is shown at, so object art stays sharp when a level picture is
// zoomed far in. Parsing happens once, on the first rasterisation or an
// explicit parse(); both are safe to call from any thread (the renderer's
// workers rasterise while the main thread draws; vector images take turns
// in the SVG library). Sprites of kind Vector share one image.

#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/Vector2.h"
#include "engine/render/SurfaceOps.h"

namespace engine {

class VectorImage {
public:
    // `svg` is a whole SVG document; `name` is what messages call it.
    VectorImage(std::string name, std::string svg);
    ~VectorImage();
    VectorImage(const VectorImage&) = delete;
    VectorImage& operator=(const VectorImage&) = delete;

    // An SVG document for an icon body (the drawing elements without the
    // <svg> element) on a view box of `left, top, width, height`.
    static std::string wrapBody(const std::string& body, float left, float top, float width,
                                float height);

    const std::string& name() const { return name_; }
    // Parses the document if that has not happened yet; the error (kept for
    // later calls) names the image.
    Status parse() const;
    // The picture fitted into width x height keeping its aspect, centred, as
    // a straight-alpha ARGB8888 surface; nullptr for a size that is not
    // positive or a document that does not parse (logged once).
    SurfacePtr rasterize(int width, int height) const;
    // The width x height pixels at (areaX, areaY) of the picture rasterised
    // at fullWidth x fullHeight (a tile of a large sprite).
    SurfacePtr rasterize(int fullWidth, int fullHeight, int areaX, int areaY, int width,
                         int height) const;

private:
    struct Parsed;
    static std::mutex& libraryMutex();
    Status parseLocked() const;

    std::string name_;
    std::string svg_;
    // Under libraryMutex():
    mutable std::unique_ptr<Parsed> parsed_;
    mutable bool tried_ = false;
    mutable bool logged_ = false;
    mutable std::string error_;
};

}  // namespace engine

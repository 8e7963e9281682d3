#include "engine/render/VectorImage.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

// librsvg (with cairo and GLib behind it) is opened with the first vector
// image: most screens draw none, and linking it loaded some forty libraries
// at every start. Calls go through this table, typed by the headers.
struct Rsvg {
    decltype(&rsvg_handle_new_from_data) newFromData = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSize = nullptr;
    decltype(&rsvg_handle_get_geometry_for_element) geometry = nullptr;
    decltype(&rsvg_handle_render_document) renderDocument = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&cairo_image_surface_create_for_data) surfaceForData = nullptr;
    decltype(&cairo_surface_status) surfaceStatus = nullptr;
    decltype(&cairo_surface_destroy) surfaceDestroy = nullptr;
    decltype(&cairo_surface_flush) surfaceFlush = nullptr;
    decltype(&cairo_create) create = nullptr;
    decltype(&cairo_destroy) destroy = nullptr;
    // Why the table is unusable; empty when it is. A fixed buffer keeps the
    // table trivially destructible: images released at process exit still
    // reach it.
    char error[256] = {};
};

// Opened once, on whichever thread first needs it (a raster worker or the
// main thread); callers hold the library lock anyway.
const Rsvg& rsvg() {
    static const Rsvg table = [] {
        Rsvg t;
        auto lib = SharedLibrary::open("librsvg-2.so.2");
        if (!lib) {
            std::snprintf(t.error, sizeof t.error, "%s", lib.error().message.c_str());
            return t;
        }
        const SharedLibrary& l = lib.value();
        std::string missing;
        l.bind(t.newFromData, "rsvg_handle_new_from_data", missing);
        l.bind(t.intrinsicSize, "rsvg_handle_get_intrinsic_size_in_pixels", missing);
        l.bind(t.geometry, "rsvg_handle_get_geometry_for_element", missing);
        l.bind(t.renderDocument, "rsvg_handle_render_document", missing);
        l.bind(t.objectUnref, "g_object_unref", missing);
        l.bind(t.errorFree, "g_error_free", missing);
        l.bind(t.surfaceForData, "cairo_image_surface_create_for_data", missing);
        l.bind(t.surfaceStatus, "cairo_surface_status", missing);
        l.bind(t.surfaceDestroy, "cairo_surface_destroy", missing);
        l.bind(t.surfaceFlush, "cairo_surface_flush", missing);
        l.bind(t.create, "cairo_create", missing);
        l.bind(t.destroy, "cairo_destroy", missing);
        if (!missing.empty())
            std::snprintf(t.error, sizeof t.error, "%s lacks %s", l.soname().c_str(),
                          missing.c_str());
        return t;
    }();
    return table;
}

}  // namespace

struct VectorImage::Parsed {
    RsvgHandle* handle = nullptr;
    double width = 0, height = 0;  // intrinsic size in pixels
    ~Parsed() {
        if (handle)
            rsvg().objectUnref(handle);
    }
};

VectorImage::VectorImage(std::string name, std::string svg)
    : name_(std::move(name)), svg_(std::move(svg)) {}

std::string VectorImage::wrapBody(const std::string& body, float left, float top, float width,
                                  float height) {
    char box[128];
    std::snprintf(box, sizeof box, "%g %g %g %g", left, top, width, height);
    char size[64];
    std::snprintf(size, sizeof size, "width=\"%g\" height=\"%g\"", width, height);
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + size + " viewBox=\"" + box +
           "\">" + body + "</svg>";
}

// librsvg, cairo and GLib are used under one process-wide lock. Each of
// them is thread-safe for separate objects, but they synchronise through
// their own atomics, which ThreadSanitizer cannot see in these
// uninstrumented libraries; with one lock every use is ordered for it too.
// Rasterising vector icons is thereby serial across the renderer's workers
// (everything else they do stays parallel).
std::mutex& VectorImage::libraryMutex() {
    static std::mutex m;
    return m;
}

VectorImage::~VectorImage() {
    std::lock_guard lock(libraryMutex());
    parsed_.reset();
}

Status VectorImage::parse() const {
    std::lock_guard lock(libraryMutex());
    return parseLocked();
}

Status VectorImage::parseLocked() const {
    if (!tried_) {
        tried_ = true;
        const Rsvg& lib = rsvg();
        if (lib.error[0] != '\0') {
            error_ = "vector image '" + name_ + "' cannot be drawn: " + lib.error;
            return makeError(error_);
        }
        GError* err = nullptr;
        RsvgHandle* h =
            lib.newFromData(reinterpret_cast<const guint8*>(svg_.data()), svg_.size(), &err);
        if (!h) {
            error_ = "vector image '" + name_ +
                     "' does not parse: " + (err ? err->message : "unknown error");
            if (err)
                lib.errorFree(err);
        } else {
            auto p = std::make_unique<Parsed>();
            p->handle = h;
            gdouble w = 0, hgt = 0;
            if (!lib.intrinsicSize(h, &w, &hgt) || w <= 0 || hgt <= 0) {
                RsvgRectangle ink{}, logical{};
                if (lib.geometry(h, nullptr, &ink, &logical, nullptr)) {
                    w = logical.width;
                    hgt = logical.height;
                }
            }
            if (w <= 0 || hgt <= 0)
                error_ = "vector image '" + name_ + "' has no size (width, height or viewBox)";
            p->width = w;
            p->height = hgt;
            if (error_.empty())
                parsed_ = std::move(p);
        }
    }
    if (!error_.empty())
        return makeError(error_);
    return Status::success();
}

SurfacePtr VectorImage::rasterize(int width, int height) const {
    return rasterize(width, height, 0, 0, width, height);
}

SurfacePtr VectorImage::rasterize(int fullWidth, int fullHeight, int areaX, int areaY, int width,
                                  int height) const {
    if (width <= 0 || height <= 0 || fullWidth <= 0 || fullHeight <= 0)
        return nullptr;
    SurfacePtr out = createArgbSurface(width, height);
    if (!out)
        return nullptr;
    std::lock_guard lock(libraryMutex());
    if (Status s = parseLocked(); !s.ok()) {
        if (!logged_)
            Log::warning("renderer: " + s.error().message);
        logged_ = true;
        return nullptr;
    }
    const Rsvg& lib = rsvg();  // usable: parsing succeeded
    // Cairo draws straight into the surface's cleared pixels (premultiplied
    // native-endian ARGB words, our layout): a buffer of its own would be
    // fresh pages from the system for every texture, each faulted in as it
    // is drawn, then unmapped again.
    cairo_surface_t* cs = lib.surfaceForData(static_cast<unsigned char*>(out->pixels),
                                             CAIRO_FORMAT_ARGB32, width, height, out->pitch);
    if (lib.surfaceStatus(cs) != CAIRO_STATUS_SUCCESS) {
        lib.surfaceDestroy(cs);
        return nullptr;
    }
    {
        // The whole picture's viewport, moved so the area's corner is the
        // surface's origin.
        const double s = std::min(fullWidth / parsed_->width, fullHeight / parsed_->height);
        const double w = parsed_->width * s, h = parsed_->height * s;
        const RsvgRectangle viewport{(fullWidth - w) / 2 - areaX, (fullHeight - h) / 2 - areaY, w,
                                     h};
        cairo_t* cr = lib.create(cs);
        GError* err = nullptr;
        if (!lib.renderDocument(parsed_->handle, cr, &viewport, &err)) {
            if (!logged_)
                Log::warning("renderer: vector image '" + name_ +
                             "' does not draw: " + (err ? err->message : "unknown error"));
            logged_ = true;
            if (err)
                lib.errorFree(err);
        }
        lib.destroy(cr);
    }
    lib.surfaceFlush(cs);
    {
        // Cairo leaves premultiplied colour; our surfaces hold straight
        // alpha in the same word layout, made in place.
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(out->pixels) +
                                                         y * out->pitch);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = row[x];
                const std::uint32_t a = p >> 24;
                if (a == 0) {
                    row[x] = 0;
                } else if (a == 255) {
                    row[x] = p;
                } else {
                    auto un = [a](std::uint32_t c) {
                        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
                    };
                    row[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) |
                             un(p & 0xFF);
                }
            }
        }
    }
    lib.surfaceDestroy(cs);
    return out;
}

}  // namespace engine
